#include "render/textures.h"

#include <cstdio>
#include <cstring>
#include <vector>

#include "formats/image.h"
#include "common/status.h"
#include "platform/device.h"
#include "render/render.h"

namespace {

constexpr size_t maxSharedPath = 260;
constexpr int maxSharedTextures = 128;

struct SharedTexture {
    char path[maxSharedPath];
    GpuTexture* texture;
    int uses;
};

// Lifetime: from the first texture loaded to the last released. When the
// table is full a texture is simply not shared.
SharedTexture sharedTextures[maxSharedTextures];
int sharedCount = 0;

int loadTexture(const char* path, GpuTexture** out)
{
    char error[512];
    Image top;
    if (decodeImageFile(path, &top, error, sizeof error) < 0) {
        reportError("cannot load %s: %s", path, error);
        return E_FAIL;
    }
    std::vector<Image> levels;
    buildMipChain(&top, &levels);
    if (levels.empty() ||
        graphicsDevice->createTexture(levels.data(), static_cast<int>(levels.size()), out) < 0) {
        reportError("cannot load %s: the graphics device refused the texture", path);
        *out = nullptr;
        return E_FAIL;
    }
    return 0;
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
    if (loadTexture(path, out) < 0) {
        return E_FAIL;
    }
    if (sharedCount < maxSharedTextures && std::strlen(path) < maxSharedPath) {
        SharedTexture& shared = sharedTextures[sharedCount++];
        std::snprintf(shared.path, sizeof shared.path, "%s", path);
        shared.texture = *out;
        shared.uses = 1;
    }
    return 0;
}

void releaseTextureUse(GpuTexture* texture)
{
    for (int i = 0; i < sharedCount; i++) {
        if (sharedTextures[i].texture == texture) {
            if (--sharedTextures[i].uses > 0) {
                return;
            }
            sharedTextures[i] = sharedTextures[--sharedCount];
            break;
        }
    }
    graphicsDevice->releaseTexture(texture);
}
