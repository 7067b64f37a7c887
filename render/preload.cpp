#include "render/preload.h"

#include <malloc.h>

#include <cstdio>
#include <cstring>
#include <thread>
#include <utility>

#include "render/render.h"
#include "simulation/balls.h"

namespace {

constexpr size_t maxPreloadPath = 260;
constexpr int maxPreloadMeshes = 1 + tableModelCount + 1 + cueModelCount + ballModelCount;
constexpr int maxPreloadTextures = 128;

struct PreloadedMesh {
    char path[maxPreloadPath];
    MeshData data;
    int ready;
};

struct PreloadedTexture {
    char path[maxPreloadPath];
    std::vector<Image> levels;
    int ready;
};

// Written by the reading thread only until finishPreload joins it.
PreloadedMesh preloadedMeshes[maxPreloadMeshes];
int preloadedMeshCount = 0;
PreloadedTexture preloadedTextures[maxPreloadTextures];
int preloadedTextureCount = 0;
std::thread preloadThread;

void readTexture(const char* path)
{
    for (int i = 0; i < preloadedTextureCount; i++) {
        if (std::strcmp(preloadedTextures[i].path, path) == 0) {
            return;
        }
    }
    if (preloadedTextureCount == maxPreloadTextures) {
        return;
    }
    PreloadedTexture& texture = preloadedTextures[preloadedTextureCount++];
    std::snprintf(texture.path, sizeof texture.path, "%s", path);
    char error[512];
    Image top;
    if (decodeImageFile(path, &top, error, sizeof error) < 0) {
        return;
    }
    buildMipChain(&top, &texture.levels);
    texture.ready = !texture.levels.empty();
}

void readModel(ModelKind kind, int number)
{
    PreloadedMesh& mesh = preloadedMeshes[preloadedMeshCount];
    if (modelPath(mesh.path, sizeof mesh.path, kind, number) < 0) {
        return;
    }
    preloadedMeshCount++;
    char error[512];
    if (readXFile(mesh.path, &mesh.data, error, sizeof error) < 0) {
        mesh.data = MeshData{};
        return;
    }
    mesh.ready = 1;
    for (const MaterialEntry& entry : mesh.data.materials) {
        const size_t length = strnlen(entry.textureName, maxTextureName);
        char path[maxPreloadPath];
        if (length == 0 || length == maxTextureName ||
            std::snprintf(path, sizeof path, "%s/%s", modelFolder(kind), entry.textureName) >=
                static_cast<int>(sizeof path)) {
            continue;
        }
        readTexture(path);
    }
}

// In the loaders' order, so the first ones wanted are the first ready.
void readAll()
{
    readModel(modelShadow, 0);
    for (int t = 0; t < tableModelCount; t++) {
        readModel(modelTable, t);
    }
    for (int i = 0; i < clothTextureCount; i++) {
        char path[maxPreloadPath];
        std::snprintf(path, sizeof path, "tables/cloth%d.jpg", i);
        readTexture(path);
    }
    readModel(modelScene, 0);
    for (int c = 0; c < cueModelCount; c++) {
        readModel(modelCue, c);
    }
    for (int m = 0; m < ballModelCount; m++) {
        readModel(modelBall, m);
    }
}

}  // namespace

void startPreload()
{
    if (preloadThread.joinable() || preloadedMeshCount > 0) {
        return;
    }
    preloadThread = std::thread(readAll);
}

void finishPreload()
{
    if (preloadThread.joinable()) {
        preloadThread.join();
    }
}

int takePreloadedMesh(const char* modelPath, MeshData* out)
{
    finishPreload();
    for (int i = 0; i < preloadedMeshCount; i++) {
        PreloadedMesh& mesh = preloadedMeshes[i];
        if (mesh.ready && std::strcmp(mesh.path, modelPath) == 0) {
            *out = std::move(mesh.data);
            mesh.data = MeshData{};
            mesh.ready = 0;
            return 1;
        }
    }
    return 0;
}

int takePreloadedTexture(const char* path, std::vector<Image>* levels)
{
    finishPreload();
    for (int i = 0; i < preloadedTextureCount; i++) {
        PreloadedTexture& texture = preloadedTextures[i];
        if (texture.ready && std::strcmp(texture.path, path) == 0) {
            *levels = std::move(texture.levels);
            texture.levels = std::vector<Image>();
            texture.ready = 0;
            return 1;
        }
    }
    return 0;
}

void releasePreload()
{
    finishPreload();
    for (int i = 0; i < preloadedMeshCount; i++) {
        preloadedMeshes[i].data = MeshData{};
        preloadedMeshes[i].ready = 0;
    }
    for (int i = 0; i < preloadedTextureCount; i++) {
        preloadedTextures[i].levels = std::vector<Image>();
        preloadedTextures[i].ready = 0;
    }
    preloadedMeshCount = 0;
    preloadedTextureCount = 0;
    // What the reading thread freed stays in its own arena, out of reach of
    // the driver's allocations: give it back.
    malloc_trim(0);
}
