#include "render/textures.h"

#include <cstdio>
#include <cstring>
#include <vector>

#include "formats/image.h"
#include "common/status.h"
#include "platform/device.h"
#include "render/render.h"

int32_t loadTexturesAtStart = 0;

namespace {

constexpr size_t maxSharedPath = 260;
constexpr int maxSharedTextures = 128;

enum TextureState { textureMade, texturePending, textureFailed };

struct SharedTexture {
    char path[maxSharedPath];
    GpuTexture* texture;
    int uses;
    int state;
};

// Lifetime: from the first texture loaded to the last released. When the
// table is full a texture is simply not shared, and is made at once.
SharedTexture sharedTextures[maxSharedTextures];
int sharedCount = 0;

// Kept from one texture to the next: the decode and mip buffers are touched
// once, not page-faulted and zero-filled anew for every texture. Freed after
// loading and with the last texture.
std::vector<Image> scratchLevels;

int decodeWithMips(const char* path, char* error, size_t errorSize)
{
    if (scratchLevels.empty()) {
        scratchLevels.resize(1);
    }
    if (decodeImageFile(path, &scratchLevels[0], error, errorSize) < 0) {
        return E_FAIL;
    }
    buildMipLevels(&scratchLevels);
    if (scratchLevels.empty()) {
        std::snprintf(error, errorSize, "%s: no pixels", path);
        return E_FAIL;
    }
    return 0;
}

int makeTexture(const char* path, GpuTexture** out)
{
    char error[512];
    if (decodeWithMips(path, error, sizeof error) < 0) {
        reportError("cannot load %s: %s", path, error);
        return E_FAIL;
    }
    if (graphicsDevice->createTexture(scratchLevels.data(), static_cast<int>(scratchLevels.size()),
                                      out) < 0) {
        reportError("cannot load %s: the graphics device refused the texture", path);
        *out = nullptr;
        return E_FAIL;
    }
    return 0;
}

int reserveTexture(const char* path, GpuTexture** out)
{
    char error[512];
    int width = 0, height = 0;
    if (checkImageFile(path, &width, &height, error, sizeof error) < 0) {
        reportError("cannot load %s: %s", path, error);
        return E_FAIL;
    }
    if (graphicsDevice->createEmptyTexture(width, height, mipLevelCount(width, height), out) < 0) {
        reportError("cannot load %s: the graphics device refused the texture", path);
        *out = nullptr;
        return E_FAIL;
    }
    return 0;
}

void fillPending(SharedTexture* shared)
{
    char error[512];
    if (decodeWithMips(shared->path, error, sizeof error) < 0) {
        reportWarning("cannot load %s: %s; drawn untextured", shared->path, error);
        shared->state = textureFailed;
        return;
    }
    if (graphicsDevice->fillTexture(shared->texture, scratchLevels.data(),
                                    static_cast<int>(scratchLevels.size())) < 0) {
        reportWarning("cannot load %s: the graphics device refused the texture; drawn untextured",
                    shared->path);
        shared->state = textureFailed;
        return;
    }
    shared->state = textureMade;
}

}  // namespace

int acquireTexture(const char* path, GpuTexture** out)
{
    *out = nullptr;
    for (int i = 0; i < sharedCount; i++) {
        if (std::strcmp(sharedTextures[i].path, path) == 0) {
            sharedTextures[i].uses++;
            *out = sharedTextures[i].texture;
            return 0;
        }
    }
    const bool shareable = sharedCount < maxSharedTextures && std::strlen(path) < maxSharedPath;
    const bool now = loadTexturesAtStart || !shareable;
    if ((now ? makeTexture(path, out) : reserveTexture(path, out)) < 0) {
        return E_FAIL;
    }
    if (shareable) {
        SharedTexture& shared = sharedTextures[sharedCount++];
        std::snprintf(shared.path, sizeof shared.path, "%s", path);
        shared.texture = *out;
        shared.uses = 1;
        shared.state = now ? textureMade : texturePending;
    }
    return 0;
}

GpuTexture* textureToDraw(GpuTexture* texture)
{
    if (!texture) {
        return nullptr;
    }
    for (int i = 0; i < sharedCount; i++) {
        SharedTexture& shared = sharedTextures[i];
        if (shared.texture == texture) {
            if (shared.state == texturePending) {
                fillPending(&shared);
            }
            return shared.state == textureMade ? texture : nullptr;
        }
    }
    return texture;  // made elsewhere, whole
}

void releaseTextureScratch()
{
    std::vector<Image>().swap(scratchLevels);
}

void releaseTextureUse(GpuTexture* texture)
{
    for (int i = 0; i < sharedCount; i++) {
        if (sharedTextures[i].texture == texture) {
            if (--sharedTextures[i].uses > 0) {
                return;
            }
            sharedTextures[i] = sharedTextures[--sharedCount];
            if (sharedCount == 0) {
                releaseTextureScratch();
            }
            break;
        }
    }
    graphicsDevice->releaseTexture(texture);
}
