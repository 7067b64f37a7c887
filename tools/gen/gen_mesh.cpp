// Mesh building and the text .x writer.
#include <cmath>
#include <cstdio>
#include <string>

#include "common/status.h"
#include "tools/gen/gen.h"

int genAddMaterial(GenMesh* mesh, const GenMaterial& material)
{
    mesh->materials.push_back(material);
    return static_cast<int>(mesh->materials.size()) - 1;
}

uint32_t genAddVertex(GenMesh* mesh, const GenVertex& vertex)
{
    mesh->vertices.push_back(vertex);
    return static_cast<uint32_t>(mesh->vertices.size() - 1);
}

void genAddTriangle(GenMesh* mesh, int material, uint32_t a, uint32_t b, uint32_t c)
{
    mesh->indices.push_back(a);
    mesh->indices.push_back(b);
    mesh->indices.push_back(c);
    mesh->faceMaterials.push_back(static_cast<uint32_t>(material));
}

void genAddQuad(GenMesh* mesh, int material, uint32_t a, uint32_t b, uint32_t c, uint32_t d)
{
    genAddTriangle(mesh, material, a, b, c);
    genAddTriangle(mesh, material, a, c, d);
}

Vec3 genFaceNormal(const Vec3& a, const Vec3& b, const Vec3& c)
{
    const Vec3 e = {b.x - a.x, b.y - a.y, b.z - a.z};
    const Vec3 f = {c.x - a.x, c.y - a.y, c.z - a.z};
    return Vec3{e.y * f.z - e.z * f.y, e.z * f.x - e.x * f.z, e.x * f.y - e.y * f.x};
}

static float dot3(const Vec3& a, const Vec3& b)
{
    return a.x * b.x + a.y * b.y + a.z * b.z;
}

// Adds a, b, c wound so that its front faces along the vertices' normals;
// drops triangles with no area (where a ring sits on the axis).
static void addFacingTriangle(GenMesh* mesh, int material, uint32_t a, uint32_t b, uint32_t c)
{
    const GenVertex& va = mesh->vertices[a];
    const GenVertex& vb = mesh->vertices[b];
    const GenVertex& vc = mesh->vertices[c];
    const Vec3 n = genFaceNormal(va.position, vb.position, vc.position);
    if (dot3(n, n) < 1e-20f)
        return;
    const Vec3 want = {va.normal.x + vb.normal.x + vc.normal.x, va.normal.y + vb.normal.y + vc.normal.y,
                       va.normal.z + vb.normal.z + vc.normal.z};
    if (dot3(n, want) >= 0)
        genAddTriangle(mesh, material, a, b, c);
    else
        genAddTriangle(mesh, material, a, c, b);
}

// v of ring k: linear in z, or in the ring index for a flat profile.
static float latheV(const float* zs, int ringCount, int k, float v0, float v1)
{
    const float span = zs[ringCount - 1] - zs[0];
    if (span != 0)
        return v0 + (v1 - v0) * (zs[k] - zs[0]) / span;
    return v0 + (v1 - v0) * static_cast<float>(k) / static_cast<float>(ringCount - 1);
}

void genAddLathe(GenMesh* mesh, int material, const float* zs, const float* radii, int ringCount,
                 int sides, float v0, float v1)
{
    const double twoPi = 6.283185307179586;
    const int bands = ringCount - 1;
    for (int k = 0; k < bands; k++) {
        const float dz = zs[k + 1] - zs[k];
        const float dr = radii[k + 1] - radii[k];
        const float len = std::sqrt(dz * dz + dr * dr);
        if (len <= 0)
            continue;
        // Normal in the (radial, z) plane: right of the profile as it runs to -z.
        const float nr = -dz / len;
        const float nz = dr / len;
        const float va = latheV(zs, ringCount, k, v0, v1);
        const float vb = latheV(zs, ringCount, k + 1, v0, v1);
        const uint32_t base = static_cast<uint32_t>(mesh->vertices.size());
        for (int j = 0; j <= sides; j++) {
            const double phi = twoPi * j / sides;
            const float c = static_cast<float>(std::cos(phi));
            const float s = static_cast<float>(std::sin(phi));
            const float u = static_cast<float>(j) / sides;
            for (int e = 0; e < 2; e++) {
                const float r = radii[k + e];
                GenVertex v;
                v.position = Vec3{r * c, r * s, zs[k + e]};
                v.normal = Vec3{nr * c, nr * s, nz};
                v.u = u;
                v.v = e == 0 ? va : vb;
                genAddVertex(mesh, v);
            }
        }
        for (int j = 0; j < sides; j++) {
            const uint32_t a = base + 2 * j, b = base + 2 * (j + 1);
            const uint32_t c = b + 1, d = a + 1;
            addFacingTriangle(mesh, material, a, b, c);
            addFacingTriangle(mesh, material, a, c, d);
        }
    }
}

// Fixed, locale-free number formatting so every run writes the same bytes.
static void appendFloat(std::string* out, float value)
{
    if (!std::isfinite(value))
        value = 0;
    char buf[32];
    std::snprintf(buf, sizeof buf, "%.6f", static_cast<double>(value));
    if (std::string(buf) == "-0.000000")
        std::snprintf(buf, sizeof buf, "0.000000");
    *out += buf;
}

static void appendUint(std::string* out, uint32_t value)
{
    char buf[16];
    std::snprintf(buf, sizeof buf, "%u", value);
    *out += buf;
}

static void appendFaces(std::string* out, const GenMesh& mesh)
{
    const size_t faces = mesh.indices.size() / 3;
    *out += "  ";
    appendUint(out, static_cast<uint32_t>(faces));
    *out += ";\n";
    for (size_t f = 0; f < faces; f++) {
        *out += "  3;";
        for (int k = 0; k < 3; k++) {
            appendUint(out, mesh.indices[f * 3 + k]);
            *out += k < 2 ? "," : ";";
        }
        *out += f + 1 < faces ? ",\n" : ";\n";
    }
}

static void appendVectors(std::string* out, const GenMesh& mesh, bool normals)
{
    const size_t n = mesh.vertices.size();
    *out += "  ";
    appendUint(out, static_cast<uint32_t>(n));
    *out += ";\n";
    for (size_t i = 0; i < n; i++) {
        const Vec3& p = normals ? mesh.vertices[i].normal : mesh.vertices[i].position;
        *out += "  ";
        appendFloat(out, p.x);
        *out += ";";
        appendFloat(out, p.y);
        *out += ";";
        appendFloat(out, p.z);
        *out += i + 1 < n ? ";,\n" : ";;\n";
    }
}

static bool validMesh(const char* path, const GenMesh& mesh)
{
    if (mesh.vertices.empty() || mesh.indices.empty() || mesh.indices.size() % 3 != 0 ||
        mesh.faceMaterials.size() != mesh.indices.size() / 3 || mesh.materials.empty()) {
        reportError("%s: mesh has no faces or mismatched face lists", path);
        return false;
    }
    for (uint32_t i : mesh.indices) {
        if (i >= mesh.vertices.size()) {
            reportError("%s: face index %u past %zu vertices", path, i, mesh.vertices.size());
            return false;
        }
    }
    for (uint32_t m : mesh.faceMaterials) {
        if (m >= mesh.materials.size()) {
            reportError("%s: face material %u past %zu materials", path, m, mesh.materials.size());
            return false;
        }
    }
    for (const GenMaterial& m : mesh.materials) {
        if (m.texture.find_first_of("\"\\\n") != std::string::npos) {
            reportError("%s: texture name '%s' cannot be written", path, m.texture.c_str());
            return false;
        }
    }
    return true;
}

bool genWriteXFile(const char* path, const GenMesh& mesh)
{
    if (!validMesh(path, mesh))
        return false;
    std::string out;
    out.reserve(mesh.vertices.size() * 120 + mesh.indices.size() * 10 + 1024);
    out += "xof 0303txt 0032\n\nMesh {\n";
    appendVectors(&out, mesh, false);
    appendFaces(&out, mesh);
    out += "\n  MeshNormals {\n";
    appendVectors(&out, mesh, true);
    appendFaces(&out, mesh);
    out += "  }\n\n  MeshTextureCoords {\n  ";
    appendUint(&out, static_cast<uint32_t>(mesh.vertices.size()));
    out += ";\n";
    for (size_t i = 0; i < mesh.vertices.size(); i++) {
        out += "  ";
        appendFloat(&out, mesh.vertices[i].u);
        out += ";";
        appendFloat(&out, mesh.vertices[i].v);
        out += i + 1 < mesh.vertices.size() ? ";,\n" : ";;\n";
    }
    out += "  }\n\n  MeshMaterialList {\n  ";
    appendUint(&out, static_cast<uint32_t>(mesh.materials.size()));
    out += ";\n  ";
    appendUint(&out, static_cast<uint32_t>(mesh.faceMaterials.size()));
    out += ";\n";
    for (size_t f = 0; f < mesh.faceMaterials.size(); f++) {
        out += "  ";
        appendUint(&out, mesh.faceMaterials[f]);
        out += f + 1 < mesh.faceMaterials.size() ? ",\n" : ";\n";
    }
    for (const GenMaterial& m : mesh.materials) {
        out += "\n    Material {\n      ";
        const float diffuse[4] = {m.r, m.g, m.b, m.a};
        for (float c : diffuse) {
            appendFloat(&out, c);
            out += ";";
        }
        out += ";\n      ";
        appendFloat(&out, m.power);
        out += ";\n      ";
        for (float c : m.specular) {
            appendFloat(&out, c);
            out += ";";
        }
        out += ";\n      ";
        for (float c : m.emissive) {
            appendFloat(&out, c);
            out += ";";
        }
        out += ";\n";
        if (!m.texture.empty())
            out += "      TextureFilename { \"" + m.texture + "\"; }\n";
        out += "    }\n";
    }
    out += "  }\n}\n";
    return genWriteFile(path, std::vector<uint8_t>(out.begin(), out.end()));
}
