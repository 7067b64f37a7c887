// Textures loaded once per path and shared by every material that names the
// same file: six materials of the tables and the cloth list name one cloth.
#pragma once

#include <cstdint>

struct GpuTexture;

// 1: every texture is decoded and made at start-up. 0: start-up only checks
// each file's header and a texture is made the first time a frame draws
// with it, so textures no game shows cost no memory.
extern int32_t loadTexturesAtStart;

// Hands out the texture of the image at path, made or checked once per path.
// 0, or E_FAIL after reporting the file.
int acquireTexture(const char* path, GpuTexture** out);
// What to draw with for texture: made from its file on first use. Null,
// so untextured, when that fails; the failure is reported once.
GpuTexture* textureToDraw(GpuTexture* texture);
// Frees the decode buffers kept from one texture to the next.
void releaseTextureScratch();
// Drops one use; the texture goes when its last user lets it go.
void releaseTextureUse(GpuTexture* texture);
