#include "render/model_check.h"
#include "render/overlay_font.h"

#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstring>

#include "formats/image.h"
#include "formats/xfile.h"
#include "render/render.h"
#include "tabledata/tables.h"

namespace {

struct CheckedModel {
    char path[64];
    const char* dir;
    int table;  // the table it belongs to, or -1
};

int problem(const char* path, const char* message)
{
    std::fprintf(stderr, "%s: %s\n", path, message);
    return 1;
}

int checkTexture(const char* dir, const char* name, const char* modelPath)
{
    char path[600];
    if (std::snprintf(path, sizeof path, "%s/%s", dir, name) >= static_cast<int>(sizeof path)) {
        return problem(modelPath, "texture name too long");
    }
    Image image;
    char error[512];
    if (decodeImageFile(path, &image, error, sizeof error) != 0) {
        char message[700];
        std::snprintf(message, sizeof message, "texture %s: %s", name, error);
        return problem(modelPath, message);
    }
    return 0;
}

// Height of the highest cloth triangle above (x, z) near the cloth plane, or
// NaN when no cloth triangle lies over that point.
float clothAt(const MeshData& mesh, const int* clothMaterial, float x, float z)
{
    float found = std::nanf("");
    for (size_t s = 0; s < mesh.subsets.size(); s++) {
        if (!clothMaterial[s]) {
            continue;
        }
        const MeshSubset& subset = mesh.subsets[s];
        for (uint32_t i = subset.firstIndex; i + 2 < subset.firstIndex + subset.indexCount; i += 3) {
            const Vec3& a = mesh.vertices[mesh.indices[i]].position;
            const Vec3& b = mesh.vertices[mesh.indices[i + 1]].position;
            const Vec3& c = mesh.vertices[mesh.indices[i + 2]].position;
            // Barycentric test in the x-z plane.
            const float d = (b.z - c.z) * (a.x - c.x) + (c.x - b.x) * (a.z - c.z);
            if (std::fabs(d) < 1e-12f) {
                continue;
            }
            const float u = ((b.z - c.z) * (x - c.x) + (c.x - b.x) * (z - c.z)) / d;
            const float v = ((c.z - a.z) * (x - c.x) + (a.x - c.x) * (z - c.z)) / d;
            if (u < 0 || v < 0 || u + v > 1) {
                continue;
            }
            const float y = u * a.y + v * b.y + (1 - u - v) * c.y;
            if (std::fabs(y - table.tableHeight) < 0.005f && !(y < found)) {
                found = y;
            }
        }
    }
    return found;
}

int checkTableFit(const char* path, const MeshData& mesh)
{
    int problems = 0;
    int clothMaterial[64] = {0};
    int clothCount = 0;
    for (size_t m = 0; m < mesh.materials.size() && m < 64; m++) {
        clothMaterial[m] = std::strcmp(mesh.materials[m].textureName, "cloth1.jpg") == 0;
        clothCount += clothMaterial[m];
    }
    char message[200];
    if (mesh.materials.size() > clothMaterialsPerTable) {
        std::snprintf(message, sizeof message, "%zu materials, at most %d", mesh.materials.size(),
                      clothMaterialsPerTable);
        problems += problem(path, message);
    }
    if (clothCount == 0) {
        return problems + problem(path, "no material uses cloth1.jpg, so the cloth cannot change");
    }
    if (std::isnan(clothAt(mesh, clothMaterial, 0, 0))) {
        std::snprintf(message, sizeof message, "no cloth at the table's centre at the cloth height %g",
                      static_cast<double>(table.tableHeight));
        problems += problem(path, message);
    }
    for (int i = 0; i < table.pocketCount && i < maxPockets; i++) {
        const Pocket& p = table.pockets[i];
        if (!std::isnan(clothAt(mesh, clothMaterial, p.x, p.z))) {
            std::snprintf(message, sizeof message, "cloth covers pocket %d at %g,%g", i,
                          static_cast<double>(p.x), static_cast<double>(p.z));
            problems += problem(path, message);
        }
    }
    return problems;
}

int checkSound(const char* path)
{
    FILE* f = std::fopen(path, "rb");
    if (!f) {
        return problem(path, std::strerror(errno));
    }
    char header[12] = {0};
    const size_t n = std::fread(header, 1, sizeof header, f);
    std::fclose(f);
    if (n != sizeof header || std::memcmp(header, "RIFF", 4) || std::memcmp(header + 8, "WAVE", 4)) {
        return problem(path, "not a WAV file");
    }
    return 0;
}

}  // namespace

int checkModelData()
{
    CheckedModel models[1 + tableModelCount + 1 + cueModelCount + ballModelCount];
    int count = 0;
    const struct {
        ModelKind kind;
        int count;
    } kinds[] = {{modelShadow, 1},
                 {modelTable, tableModelCount},
                 {modelScene, 1},
                 {modelCue, cueModelCount},
                 {modelBall, ballModelCount}};
    for (const auto& k : kinds) {
        for (int i = 0; i < k.count; i++) {
            modelPath(models[count].path, sizeof models[count].path, k.kind, i);
            models[count].table = k.kind == modelTable ? i : -1;
            models[count++].dir = modelFolder(k.kind);
        }
    }

    int problems = 0;
    const int32_t savedTable = tableIndex;
    for (int i = 0; i < count; i++) {
        MeshData mesh;
        char error[512];
        if (readXFile(models[i].path, &mesh, error, sizeof error) != 0) {
            std::fprintf(stderr, "%s\n", error);
            problems++;
            continue;
        }
        for (const MaterialEntry& m : mesh.materials) {
            if (m.textureName[0]) {
                problems += checkTexture(models[i].dir, m.textureName, models[i].path);
            }
        }
        if (models[i].table >= 0) {
            tableIndex = models[i].table;
            if (loadTableFiles() == 0) {
                problems += checkTableFit(models[i].path, mesh);
            }
        }
    }
    tableIndex = savedTable;
    loadTableFiles();

    for (int i = 0; i < clothTextureCount; i++) {
        char name[32];
        std::snprintf(name, sizeof name, "cloth%d.jpg", i);
        problems += checkTexture("tables", name, "tables");
    }
    for (const char* sound : soundFiles) {
        problems += checkSound(sound);
    }
    char fontError[600];
    if (checkOverlayFont(overlayFontFile, fontError, sizeof fontError) != 0) {
        std::fprintf(stderr, "%s\n", fontError);
        problems++;
    }
    return problems;
}
