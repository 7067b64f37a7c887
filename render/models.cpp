#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "formats/image.h"
#include "common/status.h"
#include "formats/xfile.h"
#include "platform/device.h"
#include "render/render.h"
#include "render/textures.h"
#include "simulation/balls.h"
#include "tabledata/tables.h"

Model shadowModel;
Model tableModels[tableModelCount];
Model sceneModel;
Model cueModels[cueModelCount];
Model ballModels[ballModelCount];
int32_t tableCount = 0;
int32_t cueCount = 0;
GpuTexture* clothTextures[clothTextureCount];
int32_t clothMaterialFlags[tableModelCount][clothMaterialsPerTable];

// Paths are relative to the working directory, which is the data directory.
constexpr size_t maxPath = 260;

static int formatPath(char* path, const char* format, ...) __attribute__((format(printf, 2, 3)));
static int formatPath(char* path, const char* format, ...)
{
    va_list args;
    va_start(args, format);
    const int n = std::vsnprintf(path, maxPath, format, args);
    va_end(args);
    if (n < 0 || static_cast<size_t>(n) >= maxPath) {
        return E_FAIL;
    }
    return 0;
}

// The numbered paths are short by construction; refuse rather than truncate.
static int numberedPath(char* path, const char* format, int number)
    __attribute__((format(printf, 2, 0)));
static int numberedPath(char* path, const char* format, int number)
{
    if (formatPath(path, format, number) < 0) {
        reportError("cannot build a path from \"%s\" and %d", format, number);
        return E_FAIL;
    }
    return 0;
}

static int numberedModelPath(char* path, ModelKind kind, int number)
{
    if (modelPath(path, maxPath, kind, number) < 0) {
        reportError("cannot build the path of model %d of %s", number, modelFolder(kind));
        return E_FAIL;
    }
    return 0;
}

int loadModelFile(const char* modelPath, const char* textureDirectory, Model* model,
                  int tableNumber)
{
    char error[512];
    MeshData data;
    if (readXFile(modelPath, &data, error, sizeof error) < 0) {
        reportError("cannot load %s: %s", modelPath, error);
        return E_FAIL;
    }
    const size_t count = data.materials.size();
    if (count == 0 || count != data.subsets.size()) {
        reportError("cannot load %s: %zu materials for %zu subsets", modelPath, count,
                    data.subsets.size());
        return E_FAIL;
    }
    // The cloth flags have room for this many materials per table; a table
    // with more would have cloths that never change, so it is refused.
    if (tableNumber >= 0 && count > static_cast<size_t>(clothMaterialsPerTable)) {
        reportError("cannot load %s: %zu materials, a table model may have at most %d",
                    modelPath, count, clothMaterialsPerTable);
        return E_FAIL;
    }
    if (graphicsDevice->createMesh(&data, &model->mesh) < 0) {
        model->mesh = nullptr;
        reportError("cannot load %s: the graphics device refused the mesh", modelPath);
        return E_FAIL;
    }
    model->materials = static_cast<Material*>(std::calloc(count, sizeof(Material)));
    model->textures = static_cast<GpuTexture**>(std::calloc(count, sizeof(GpuTexture*)));
    if (!model->materials || !model->textures) {
        reportError("cannot load %s: out of memory", modelPath);
        return E_FAIL;
    }
    model->materialCount = static_cast<uint32_t>(count);

    for (size_t m = 0; m < count; m++) {
        const MaterialEntry& entry = data.materials[m];
        Material& material = model->materials[m];
        material = entry.material;
        // Ambient light then shows every surface in its own colour.
        material.ambient = material.diffuse;
        const size_t nameLength = strnlen(entry.textureName, maxTextureName);
        if (nameLength == 0) {
            continue;
        }
        if (nameLength == maxTextureName) {
            reportError("cannot load %s: texture name of material %zu is not terminated",
                        modelPath, m);
            return E_FAIL;
        }
        char path[maxPath];
        if (formatPath(path, "%s/%s", textureDirectory, entry.textureName) < 0) {
            reportError("cannot load %s: the path of texture \"%s\" is longer than %zu characters",
                        modelPath, entry.textureName, maxPath - 1);
            return E_FAIL;
        }
        if (tableNumber >= 0 && tableNumber < tableModelCount &&
            std::strcmp(entry.textureName, "cloth1.jpg") == 0) {
            clothMaterialFlags[tableNumber][m] = 1;
        }
        if (acquireTexture(path, &model->textures[m]) < 0) {
            return E_FAIL;
        }
    }
    return 0;
}

int loadClothTextures()
{
    for (int i = 0; i < clothTextureCount; i++) {
        char path[maxPath];
        if (numberedPath(path, "tables/cloth%d.jpg", i) < 0 ||
            acquireTexture(path, &clothTextures[i]) < 0) {
            return E_FAIL;
        }
    }
    return 0;
}

static int loadTableModels()
{
    tableCount = tableModelCount;
    for (int t = 0; t < tableCount; t++) {
        char path[maxPath];
        if (numberedModelPath(path, modelTable, t) < 0 ||
            loadModelFile(path, modelFolder(modelTable), &tableModels[t], t) < 0) {
            return E_FAIL;
        }
    }
    return 0;
}

static int loadCueModels()
{
    cueCount = cueModelCount;
    for (int c = 0; c < cueCount; c++) {
        char path[maxPath];
        if (numberedModelPath(path, modelCue, c) < 0 ||
            loadModelFile(path, modelFolder(modelCue), &cueModels[c], -1) < 0) {
            return E_FAIL;
        }
    }
    return 0;
}

static int loadBallModels()
{
    for (int m = 0; m < ballCount; m++) {
        char path[maxPath];
        ballModels[m].materialCount = 0;
        if (numberedModelPath(path, modelBall, m) < 0 ||
            loadModelFile(path, modelFolder(modelBall), &ballModels[m], -1) < 0) {
            return E_FAIL;
        }
    }
    return 0;
}

int loadAllModels()
{
    // The equipment reader reports its own failures.
    if (loadEquipmentFiles() < 0) {
        return E_FAIL;
    }
    char shadowPath[maxPath], scenePath[maxPath];
    if (numberedModelPath(shadowPath, modelShadow, 0) < 0 ||
        numberedModelPath(scenePath, modelScene, 0) < 0) {
        return E_FAIL;
    }
    int status = 0;
    if (loadModelFile(shadowPath, modelFolder(modelShadow), &shadowModel, -1) < 0 ||
        loadTableModels() < 0 || loadClothTextures() < 0 ||
        loadModelFile(scenePath, modelFolder(modelScene), &sceneModel, -1) < 0 ||
        loadCueModels() < 0 || loadBallModels() < 0) {
        status = E_FAIL;
    }
    // Only textures made at start-up used them; a frame's first draws fill them anew.
    releaseTextureScratch();
    return status;
}

static void releaseModel(Model* model)
{
    if (model->materials) {
        std::free(model->materials);
        model->materials = nullptr;
    }
    if (model->textures) {
        for (uint32_t i = 0; i < model->materialCount; i++) {
            if (model->textures[i]) {
                releaseTextureUse(model->textures[i]);
            }
        }
        std::free(model->textures);
        model->textures = nullptr;
    }
    if (model->mesh) {
        graphicsDevice->releaseMesh(model->mesh);
        model->mesh = nullptr;
    }
    model->materialCount = 0;
}

void releaseModels()
{
    for (int i = 0; i < clothTextureCount; i++) {
        if (clothTextures[i]) {
            releaseTextureUse(clothTextures[i]);
            clothTextures[i] = nullptr;
        }
    }
    releaseModel(&shadowModel);
    for (int t = 0; t < tableCount; t++) {
        releaseModel(&tableModels[t]);
    }
    for (int c = 0; c < cueCount; c++) {
        releaseModel(&cueModels[c]);
    }
    releaseModel(&sceneModel);
    for (int m = 0; m < ballCount; m++) {
        releaseModel(&ballModels[m]);
    }
    tableCount = 0;
    cueCount = 0;
    std::memset(clothMaterialFlags, 0, sizeof clothMaterialFlags);
}
