// Encoding an RGBA image as PNG: screenshots and the generator's textures.
#pragma once

#include <cstdint>
#include <vector>

#include "formats/image.h"

// With `smallest`, an opaque image drops its alpha channel and zlib works
// hardest (the generator's files); otherwise RGBA at zlib's default level.
// False for an empty or inconsistent image or a libpng failure.
bool encodePng(const Image& image, bool smallest, std::vector<uint8_t>* out);

// RGBA at the default level. 0, or E_FAIL after reporting the file and the
// reason.
int writePngFile(const char* path, const Image* image);
