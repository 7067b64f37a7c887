// Textures loaded once per path and shared by every material that names the
// same file: six materials of the tables and the cloth list name one cloth.
#pragma once

struct GpuTexture;

// Loads the image at path, or hands out the texture already made from it.
// 0, or E_FAIL after reporting the file.
int acquireTexture(const char* path, GpuTexture** out);
// Drops one use; the texture goes when its last user lets it go.
void releaseTextureUse(GpuTexture* texture);
