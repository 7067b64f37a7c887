// Merges the meshes of a parsed file into one triangle list with one subset
// per material.
#include <cstring>

#include "formats/xfile_internal.h"

static Vec3 transformPoint(const Vec3* v, const Mat4* m)
{
    // Frame transforms are affine; the fourth column is not used.
    return Vec3{v->x * m->m[0][0] + v->y * m->m[1][0] + v->z * m->m[2][0] + m->m[3][0],
                v->x * m->m[0][1] + v->y * m->m[1][1] + v->z * m->m[2][1] + m->m[3][1],
                v->x * m->m[0][2] + v->y * m->m[1][2] + v->z * m->m[2][2] + m->m[3][2]};
}

static Vec3 transformNormal(const Vec3* n, const Mat4* m)
{
    Vec3 r{n->x * m->m[0][0] + n->y * m->m[1][0] + n->z * m->m[2][0],
           n->x * m->m[0][1] + n->y * m->m[1][1] + n->z * m->m[2][1],
           n->x * m->m[0][2] + n->y * m->m[1][2] + n->z * m->m[2][2]};
    vec3Normalize(&r, &r);
    return r;
}

static Vec3 sub(const Vec3& a, const Vec3& b)
{
    return Vec3{a.x - b.x, a.y - b.y, a.z - b.z};
}

static Vec3 cross(const Vec3& a, const Vec3& b)
{
    return Vec3{a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
}

// Faces are clockwise seen from the front in a left-handed world, so the
// sum of the fan's edge cross products points to the front.
static Vec3 faceNormal(const XMeshPart* mesh, uint32_t face)
{
    const uint32_t first = mesh->faceStart[face], end = mesh->faceStart[face + 1];
    const Vec3& p0 = mesh->positions[mesh->faceIndices[first]];
    Vec3 sum{0, 0, 0};
    for (uint32_t k = first + 1; k + 1 < end; k++) {
        const Vec3 c = cross(sub(mesh->positions[mesh->faceIndices[k]], p0),
                             sub(mesh->positions[mesh->faceIndices[k + 1]], p0));
        sum.x += c.x;
        sum.y += c.y;
        sum.z += c.z;
    }
    vec3Normalize(&sum, &sum);
    return sum;
}

static void defaultMaterial(MaterialEntry* entry)
{
    std::memset(entry, 0, sizeof *entry);
    entry->material.diffuse = Color4{0.5f, 0.5f, 0.5f, 0.0f};
    entry->material.specular = entry->material.diffuse;
}

struct Triangle {
    uint32_t material;
    uint32_t v[3];
};

// Appends the vertices of one mesh: one per distinct (position, normal)
// pair, texture coordinates following the position. cornerVertex gets the
// output vertex of every face corner.
static void addVertices(const XMeshPart* mesh, const Mat4* world, bool withColors, MeshData* out,
                        std::vector<uint32_t>* cornerVertex)
{
    const uint32_t none = 0xffffffffu;
    const uint32_t base = static_cast<uint32_t>(out->vertices.size());
    const bool hasNormals = !mesh->normalIndices.empty();
    const bool hasUvs = !mesh->uvs.empty();
    const bool hasColors = !mesh->colors.empty();
    std::vector<uint32_t> firstAt(mesh->positions.size(), none);  // chain head per position
    std::vector<uint32_t> nextSame;                               // chain link per new vertex
    std::vector<Vec3> sourceNormal;                               // before the transform
    cornerVertex->resize(mesh->faceIndices.size());
    const uint32_t faces = static_cast<uint32_t>(mesh->faceStart.size() - 1);
    for (uint32_t f = 0; f < faces; f++) {
        // Without normals in the file, flat face normals keep lighting working.
        const Vec3 flat = hasNormals ? Vec3{0, 0, 0} : faceNormal(mesh, f);
        for (uint32_t k = mesh->faceStart[f]; k < mesh->faceStart[f + 1]; k++) {
            const uint32_t p = mesh->faceIndices[k];
            const Vec3 n = hasNormals ? mesh->normals[mesh->normalIndices[k]] : flat;
            uint32_t found = firstAt[p];
            while (found != none && std::memcmp(&sourceNormal[found], &n, sizeof n) != 0) {
                found = nextSame[found];
            }
            if (found == none) {
                found = static_cast<uint32_t>(sourceNormal.size());
                sourceNormal.push_back(n);
                nextSame.push_back(firstAt[p]);
                firstAt[p] = found;
                MeshVertex v;
                v.position = transformPoint(&mesh->positions[p], world);
                v.normal = transformNormal(&n, world);
                v.u = hasUvs ? mesh->uvs[2 * static_cast<size_t>(p)] : 0.0f;
                v.v = hasUvs ? mesh->uvs[2 * static_cast<size_t>(p) + 1] : 0.0f;
                out->vertices.push_back(v);
                if (withColors) {
                    out->colors.push_back(hasColors ? mesh->colors[p]
                                                    : Color4{1.0f, 1.0f, 1.0f, 1.0f});
                }
            }
            (*cornerVertex)[k] = base + found;
        }
    }
}

bool xBuildMesh(const XScene* scene, MeshData* out)
{
    out->vertices.clear();
    out->indices.clear();
    out->subsets.clear();
    out->materials.clear();
    out->colors.clear();

    std::vector<Mat4> world(scene->frames.size());
    for (size_t i = 0; i < scene->frames.size(); i++) {
        const XFrame& frame = scene->frames[i];
        if (frame.parent < 0) {
            world[i] = frame.local;
        } else {
            matMultiply(&world[i], &frame.local, &world[static_cast<size_t>(frame.parent)]);
        }
    }
    Mat4 identity;
    matIdentity(&identity);

    // One coloured mesh gives the merged mesh colours; the others light white.
    bool withColors = false;
    for (const XMeshPart& mesh : scene->meshes) {
        withColors = withColors || !mesh.colors.empty();
    }
    std::vector<Triangle> triangles;
    std::vector<uint32_t> cornerVertex;
    int64_t defaultSlot = -1;  // one default material shared by every mesh without a list
    for (const XMeshPart& mesh : scene->meshes) {
        const uint32_t faces = static_cast<uint32_t>(mesh.faceStart.size() - 1);
        if (faces == 0) {
            continue;
        }
        uint32_t materialBase;
        if (!mesh.faceMaterials.empty()) {
            materialBase = static_cast<uint32_t>(out->materials.size());
            out->materials.insert(out->materials.end(), mesh.materials.begin(),
                                  mesh.materials.end());
        } else {
            if (defaultSlot < 0) {
                defaultSlot = static_cast<int64_t>(out->materials.size());
                MaterialEntry entry;
                defaultMaterial(&entry);
                out->materials.push_back(entry);
            }
            materialBase = static_cast<uint32_t>(defaultSlot);
        }
        const Mat4* m = mesh.frame < 0 ? &identity : &world[static_cast<size_t>(mesh.frame)];
        addVertices(&mesh, m, withColors, out, &cornerVertex);
        for (uint32_t f = 0; f < faces; f++) {
            const uint32_t material =
                materialBase + (mesh.faceMaterials.empty() ? 0 : mesh.faceMaterials[f]);
            const uint32_t first = mesh.faceStart[f];
            // A fan from the first corner keeps the file's winding.
            for (uint32_t k = first + 1; k + 1 < mesh.faceStart[f + 1]; k++) {
                triangles.push_back(Triangle{
                    material, {cornerVertex[first], cornerVertex[k], cornerVertex[k + 1]}});
            }
        }
    }
    if (triangles.empty()) {
        return false;
    }

    // Group the triangles by material, keeping file order inside a group.
    const size_t materialCount = out->materials.size();
    out->subsets.assign(materialCount, MeshSubset{0, 0});
    for (const Triangle& t : triangles) {
        out->subsets[t.material].indexCount += 3;
    }
    uint32_t next = 0;
    for (MeshSubset& s : out->subsets) {
        s.firstIndex = next;
        next += s.indexCount;
    }
    out->indices.resize(next);
    std::vector<uint32_t> fill(materialCount);
    for (size_t i = 0; i < materialCount; i++) {
        fill[i] = out->subsets[i].firstIndex;
    }
    for (const Triangle& t : triangles) {
        uint32_t* dst = &out->indices[fill[t.material]];
        dst[0] = t.v[0];
        dst[1] = t.v[1];
        dst[2] = t.v[2];
        fill[t.material] += 3;
    }
    return true;
}
