// Mesh building and the .x writer.
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "common/status.h"
#include "tools/gen/gen.h"

// The returned index is the material's position in materials, which faceMaterials refers to;
// reordering materials afterwards would break those references.
int genAddMaterial(GenMesh* mesh, const GenMaterial& material)
{
    mesh->materials.push_back(material);
    return static_cast<int>(mesh->materials.size()) - 1;
}

// The returned index is the vertex's position in vertices, which the triangle indices refer to.
uint32_t genAddVertex(GenMesh* mesh, const GenVertex& vertex)
{
    mesh->vertices.push_back(vertex);
    return static_cast<uint32_t>(mesh->vertices.size() - 1);
}

// Nothing is checked here; indices and material numbers are validated only when the mesh is
// written, by validMesh.
void genAddTriangle(GenMesh* mesh, int material, uint32_t a, uint32_t b, uint32_t c)
{
    mesh->indices.push_back(a);
    mesh->indices.push_back(b);
    mesh->indices.push_back(c);
    mesh->faceMaterials.push_back(static_cast<uint32_t>(material));
}

// The quad is split along the a–c diagonal. Both halves keep the order of a, b, c, d, so a quad
// that is clockwise from the front gives two front-facing triangles.
void genAddQuad(GenMesh* mesh, int material, uint32_t a, uint32_t b, uint32_t c, uint32_t d)
{
    genAddTriangle(mesh, material, a, b, c);
    genAddTriangle(mesh, material, a, c, d);
}

// Returns the unnormalised cross product of (b - a) and (c - a). Its length is twice the
// triangle's area, which addFacingTriangle uses to detect degenerate triangles.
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
    // A squared length below 1e-20 means near-zero area. For example, a ring of radius 0 puts two
    // of the three vertices on the same point.
    if (dot3(n, n) < 1e-20f)
        return;
    // The sum of the three vertex normals is the side the face should show. If the geometric
    // normal points against it, b and c are swapped to flip the winding.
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
    // For example, zs of 0, -1 and -4 with v0 0 and v1 1 give v values of 0, 0.25 and 1,
    // proportional to depth. A span of 0 (every ring at one depth) falls back to equal steps per
    // ring.
    const float span = zs[ringCount - 1] - zs[0];
    if (span != 0)
        return v0 + (v1 - v0) * (zs[k] - zs[0]) / span;
    return v0 + (v1 - v0) * static_cast<float>(k) / static_cast<float>(ringCount - 1);
}

// Each band adds 2 * (sides + 1) vertices and at most 2 * sides triangles. The column at j = sides
// repeats j = 0 with u = 1, so the texture wraps without a seam jump.
void genAddLathe(GenMesh* mesh, int material, const float* zs, const float* radii, int ringCount,
                 int sides, float v0, float v1)
{
    const double twoPi = 6.283185307179586;
    const int bands = ringCount - 1;
    for (int k = 0; k < bands; k++) {
        const float dz = zs[k + 1] - zs[k];
        const float dr = radii[k + 1] - radii[k];
        const float len = std::sqrt(dz * dz + dr * dr);
        // A band where both depth and radius stay the same has no direction for a normal, so it is
        // skipped.
        if (len <= 0)
            continue;
        // Normal in the (radial, z) plane: right of the profile as it runs to -z.
        const float nr = -dz / len;
        const float nz = dr / len;
        const float va = latheV(zs, ringCount, k, v0, v1);
        const float vb = latheV(zs, ringCount, k + 1, v0, v1);
        // base is this band's first vertex. Vertices are interleaved per column j: 2j is on ring k
        // and 2j + 1 is on ring k + 1.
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
                // Both rings of a band get the same normal turned by phi, which makes the shading
                // flat along the profile and smooth around it.
                v.normal = Vec3{nr * c, nr * s, nz};
                v.u = u;
                v.v = e == 0 ? va : vb;
                genAddVertex(mesh, v);
            }
        }
        for (int j = 0; j < sides; j++) {
            // a and b sit on ring k at columns j and j + 1, while c and d sit above them on ring k
            // + 1. The winding is settled by addFacingTriangle.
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
    // NaN and infinities are written as 0. Small negatives that round to zero would print as
    // -0.000000, so they are rewritten to keep the bytes free of the sign.
    if (!std::isfinite(value))
        value = 0;
    char buf[32];
    std::snprintf(buf, sizeof buf, "%.6f", static_cast<double>(value));
    if (std::string(buf) == "-0.000000")
        std::snprintf(buf, sizeof buf, "0.000000");
    *out += buf;
}

static bool validMesh(const char* path, const GenMesh& mesh)
{
    // Requires at least one face and one material, three indices per face, and one material per
    // face, so the counts written later match their lists.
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

// The binary encoding: the same objects as the text one, under half the size
// and read without parsing numbers. Every float is the value the text "%.6f"
// gives when read back, so a model is the same whichever encoding it is in.
namespace {

// Token codes of the binary .x encoding, each written as a 16-bit little-endian value. Names and
// strings are followed by a 32-bit length and their bytes, and lists by a 32-bit count and 32-bit
// elements.
enum BinaryToken {
    binName = 1,
    binString = 2,
    binIntegerList = 6,
    binFloatList = 7,
    binOpen = 10,
    binClose = 11,
    binSemicolon = 20,
};

struct BinaryWriter {
    std::vector<uint8_t> bytes;
};

void put16(BinaryWriter* w, uint32_t v)
{
    w->bytes.push_back(static_cast<uint8_t>(v));
    w->bytes.push_back(static_cast<uint8_t>(v >> 8));
}

void put32(BinaryWriter* w, uint32_t v)
{
    put16(w, v & 0xFFFF);
    put16(w, v >> 16);
}

// No terminator is written; the length prefix delimits the text.
void putText(BinaryWriter* w, BinaryToken token, const std::string& text)
{
    put16(w, token);
    put32(w, static_cast<uint32_t>(text.size()));
    w->bytes.insert(w->bytes.end(), text.begin(), text.end());
}

// Writes a named object's header; each call is matched by a later closing token.
void putObject(BinaryWriter* w, const char* name)
{
    putText(w, binName, name);
    put16(w, binOpen);
}

void putInts(BinaryWriter* w, const std::vector<uint32_t>& values)
{
    put16(w, binIntegerList);
    put32(w, static_cast<uint32_t>(values.size()));
    for (uint32_t v : values)
        put32(w, v);
}

// Rounds the value through the same "%.6f" formatting: for example, 0.1234567 comes back as
// 0.123457, and NaN comes back as 0.
float asWrittenInText(float value)
{
    std::string text;
    appendFloat(&text, value);
    return static_cast<float>(std::strtod(text.c_str(), nullptr));
}

void putFloats(BinaryWriter* w, const std::vector<float>& values)
{
    put16(w, binFloatList);
    put32(w, static_cast<uint32_t>(values.size()));
    for (float v : values) {
        const float f = asWrittenInText(v);
        uint32_t bits;
        // The float's bit pattern is copied with memcpy rather than read through a cast pointer,
        // then written little-endian by put32.
        std::memcpy(&bits, &f, sizeof bits);
        put32(w, bits);
    }
}

// Writes the count, then x, y and z of every position or every normal; Mesh and MeshNormals share
// this layout.
void putVectors(BinaryWriter* w, const GenMesh& mesh, bool normals)
{
    putInts(w, {static_cast<uint32_t>(mesh.vertices.size())});
    std::vector<float> values;
    values.reserve(mesh.vertices.size() * 3);
    for (const GenVertex& v : mesh.vertices) {
        const Vec3& p = normals ? v.normal : v.position;
        values.insert(values.end(), {p.x, p.y, p.z});
    }
    putFloats(w, values);
}

// Writes the face count, then each face as 3 followed by its indices. For example, two triangles
// give 2, 3, i0, i1, i2, 3, i3, i4, i5.
void putFaces(BinaryWriter* w, const GenMesh& mesh)
{
    const size_t faces = mesh.indices.size() / 3;
    std::vector<uint32_t> values;
    values.reserve(1 + faces * 4);
    values.push_back(static_cast<uint32_t>(faces));
    for (size_t f = 0; f < faces; f++)
        values.insert(values.end(), {3, mesh.indices[f * 3], mesh.indices[f * 3 + 1],
                                     mesh.indices[f * 3 + 2]});
    putInts(w, values);
}

}  // namespace

bool genWriteXFile(const char* path, const GenMesh& mesh)
{
    if (!validMesh(path, mesh))
        return false;
    BinaryWriter w;
    // The header holds the magic, version, binary encoding and 32-bit float size in exactly 16
    // bytes, leaving out the string's terminator.
    const char header[] = "xof 0303bin 0032";
    w.bytes.assign(header, header + 16);
    putObject(&w, "Mesh");
    putVectors(&w, mesh, false);
    putFaces(&w, mesh);
    putObject(&w, "MeshNormals");
    putVectors(&w, mesh, true);
    // The normals reuse the vertex faces, because each vertex has its normal at the same index.
    putFaces(&w, mesh);
    put16(&w, binClose);
    putObject(&w, "MeshTextureCoords");
    putInts(&w, {static_cast<uint32_t>(mesh.vertices.size())});
    std::vector<float> uvs;
    uvs.reserve(mesh.vertices.size() * 2);
    for (const GenVertex& v : mesh.vertices)
        uvs.insert(uvs.end(), {v.u, v.v});
    putFloats(&w, uvs);
    put16(&w, binClose);
    // Colours are written only when there is one per vertex; a list of any other size is left out
    // without a report.
    if (mesh.colors.size() == mesh.vertices.size()) {
        putObject(&w, "MeshVertexColors");
        putInts(&w, {static_cast<uint32_t>(mesh.colors.size())});
        for (size_t i = 0; i < mesh.colors.size(); i++) {
            const Color4& c = mesh.colors[i];
            // Each colour is written as its vertex number in a one-element integer list, followed
            // by r, g, b and a.
            putInts(&w, {static_cast<uint32_t>(i)});
            putFloats(&w, {c.r, c.g, c.b, c.a});
        }
        put16(&w, binClose);
    }
    putObject(&w, "MeshMaterialList");
    // The list holds the material count, then the face count, then each face's material index.
    std::vector<uint32_t> list = {static_cast<uint32_t>(mesh.materials.size()),
                                  static_cast<uint32_t>(mesh.faceMaterials.size())};
    list.insert(list.end(), mesh.faceMaterials.begin(), mesh.faceMaterials.end());
    putInts(&w, list);
    for (const GenMaterial& m : mesh.materials) {
        putObject(&w, "Material");
        putFloats(&w, {m.r, m.g, m.b, m.a, m.power, m.specular[0], m.specular[1],
                       m.specular[2], m.emissive[0], m.emissive[1], m.emissive[2]});
        // The texture name is a string token ended by a semicolon, inside its own nested object.
        if (!m.texture.empty()) {
            putObject(&w, "TextureFilename");
            putText(&w, binString, m.texture);
            put16(&w, binSemicolon);
            put16(&w, binClose);
        }
        put16(&w, binClose);
    }
    // These close MeshMaterialList and then Mesh, which has stayed open around all the child
    // objects since the start.
    put16(&w, binClose);
    put16(&w, binClose);
    return genWriteFile(path, w.bytes);
}
