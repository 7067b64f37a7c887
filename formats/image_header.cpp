// What a texture file claims before its pixels are decoded: enough to refuse
// a plainly bad file at start-up without paying for the decode.
#include <cstring>

#include <zlib.h>

#include "formats/image_internal.h"
#include "common/read_file.h"
#include "common/status.h"

static uint32_t bigEndian32(const uint8_t* p)
{
    return static_cast<uint32_t>(p[0]) << 24 | static_cast<uint32_t>(p[1]) << 16 |
           static_cast<uint32_t>(p[2]) << 8 | p[3];
}

// The signature and IHDR chunk, checked as libpng checks them.
static int checkPngHeader(const uint8_t* data, size_t size, const char* name, int* width,
                          int* height, char* error, size_t errorSize)
{
    const size_t ihdrEnd = 8 + 8 + 13 + 4;
    if (size < ihdrEnd || bigEndian32(data + 8) != 13 || std::memcmp(data + 12, "IHDR", 4) != 0) {
        imageError(error, errorSize, "%s: bad PNG: no image header", name);
        return E_FAIL;
    }
    const uint8_t* ihdr = data + 16;
    const uint32_t crc = static_cast<uint32_t>(crc32(crc32(0, nullptr, 0), data + 12, 17));
    if (crc != bigEndian32(ihdr + 13)) {
        imageError(error, errorSize, "%s: bad PNG: IHDR: CRC error", name);
        return E_FAIL;
    }
    const uint32_t w = bigEndian32(ihdr), h = bigEndian32(ihdr + 4);
    const int depth = ihdr[8], colorType = ihdr[9];
    bool depthOk = false;
    switch (colorType) {
    case 0: depthOk = depth == 1 || depth == 2 || depth == 4 || depth == 8 || depth == 16; break;
    case 3: depthOk = depth == 1 || depth == 2 || depth == 4 || depth == 8; break;
    case 2: case 4: case 6: depthOk = depth == 8 || depth == 16; break;
    default: break;
    }
    if (!depthOk || ihdr[10] != 0 || ihdr[11] != 0 || ihdr[12] > 1) {
        imageError(error, errorSize, "%s: bad PNG: invalid image header", name);
        return E_FAIL;
    }
    if (!imageSizeAllowed(w, h, name, error, errorSize)) {
        return E_FAIL;
    }
    *width = static_cast<int>(w);
    *height = static_cast<int>(h);
    return 0;
}

int checkImageMemory(const uint8_t* data, size_t size, const char* name, int* width,
                     int* height, char* error, size_t errorSize)
{
    if (errorSize > 0) {
        error[0] = '\0';
    }
    static const uint8_t pngMagic[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
    if (size >= 8 && std::memcmp(data, pngMagic, 8) == 0) {
        return checkPngHeader(data, size, name, width, height, error, errorSize);
    }
    if (size >= 3 && data[0] == 0xff && data[1] == 0xd8 && data[2] == 0xff) {
        return checkJpegHeader(data, size, name, width, height, error, errorSize);
    }
    // A BMP is stored as it is drawn: decoding it costs no more than a check.
    Image image;
    if (decodeImageMemory(data, size, name, &image, error, errorSize) < 0) {
        return E_FAIL;
    }
    *width = image.width;
    *height = image.height;
    return 0;
}

int checkImageFile(const char* path, int* width, int* height, char* error, size_t errorSize)
{
    std::vector<uint8_t> bytes;
    if (readWholeFile(path, &bytes, error, errorSize) != 0) {
        return E_FAIL;
    }
    return checkImageMemory(bytes.data(), bytes.size(), path, width, height, error, errorSize);
}
