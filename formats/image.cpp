#include "formats/image.h"

#include <cerrno>
#include <cstdarg>
#include <cstdio>
#include <cstring>

#include "formats/image_internal.h"
#include "common/read_file.h"
#include "common/status.h"

void imageError(char* error, size_t errorSize, const char* format, ...)
{
    if (errorSize == 0) {
        return;
    }
    va_list args;
    va_start(args, format);
    std::vsnprintf(error, errorSize, format, args);
    va_end(args);
}

bool imageSizeAllowed(int64_t width, int64_t height, const char* name, char* error,
                      size_t errorSize)
{
    if (width <= 0 || height <= 0) {
        imageError(error, errorSize, "%s: bad image size %lldx%lld", name,
                   static_cast<long long>(width), static_cast<long long>(height));
        return false;
    }
    if (width > maxImageSide || height > maxImageSide || width * height > maxImagePixels) {
        imageError(error, errorSize, "%s: image of %lldx%lld is too large", name,
                   static_cast<long long>(width), static_cast<long long>(height));
        return false;
    }
    return true;
}

int decodeImageMemory(const uint8_t* data, size_t size, const char* name, Image* out,
                      char* error, size_t errorSize)
{
    if (errorSize > 0) {
        error[0] = '\0';
    }
    static const uint8_t pngMagic[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
    if (size >= 8 && std::memcmp(data, pngMagic, 8) == 0) {
        return decodePng(data, size, name, out, error, errorSize);
    }
    if (size >= 3 && data[0] == 0xff && data[1] == 0xd8 && data[2] == 0xff) {
        return decodeJpeg(data, size, name, out, error, errorSize);
    }
    if (size >= 2 && data[0] == 'B' && data[1] == 'M') {
        return decodeBmp(data, size, name, out, error, errorSize);
    }
    imageError(error, errorSize, "%s: not a PNG, JPEG or BMP image", name);
    return E_FAIL;
}

int decodeImageFile(const char* path, Image* out, char* error, size_t errorSize)
{
    std::vector<uint8_t> bytes;
    if (readWholeFile(path, &bytes, error, errorSize) != 0) {
        return E_FAIL;
    }
    return decodeImageMemory(bytes.data(), bytes.size(), path, out, error, errorSize);
}

// Each destination pixel averages the source block it covers: 2x2 in
// general, 3 wide or high at the last column or row of an odd size, so no
// source pixel is dropped.
static void halve(const Image* src, Image* dst)
{
    dst->width = src->width > 1 ? src->width / 2 : 1;
    dst->height = src->height > 1 ? src->height / 2 : 1;
    dst->rgba.resize(static_cast<size_t>(dst->width) * dst->height * 4);
    if (src->width == 2 * dst->width && src->height == 2 * dst->height) {
        const size_t stride = static_cast<size_t>(src->width) * 4;
        uint8_t* d = dst->rgba.data();
        for (int y = 0; y < dst->height; y++) {
            const uint8_t* a = &src->rgba[2 * static_cast<size_t>(y) * stride];
            const uint8_t* b = a + stride;
            for (int x = 0; x < dst->width; x++, a += 8, b += 8, d += 4) {
                for (int c = 0; c < 4; c++) {
                    d[c] = static_cast<uint8_t>((a[c] + a[c + 4] + b[c] + b[c + 4] + 2) / 4);
                }
            }
        }
        return;
    }
    for (int y = 0; y < dst->height; y++) {
        const int y0 = y * src->height / dst->height;
        const int y1 = (y + 1) * src->height / dst->height;
        for (int x = 0; x < dst->width; x++) {
            const int x0 = x * src->width / dst->width;
            const int x1 = (x + 1) * src->width / dst->width;
            const unsigned count = static_cast<unsigned>((y1 - y0) * (x1 - x0));
            unsigned sum[4] = {0, 0, 0, 0};
            for (int sy = y0; sy < y1; sy++) {
                const uint8_t* p = &src->rgba[(static_cast<size_t>(sy) * src->width + x0) * 4];
                for (int sx = x0; sx < x1; sx++, p += 4) {
                    sum[0] += p[0];
                    sum[1] += p[1];
                    sum[2] += p[2];
                    sum[3] += p[3];
                }
            }
            uint8_t* d = &dst->rgba[(static_cast<size_t>(y) * dst->width + x) * 4];
            for (int c = 0; c < 4; c++) {
                d[c] = static_cast<uint8_t>((sum[c] + count / 2) / count);
            }
        }
    }
}

void buildMipChain(const Image* top, std::vector<Image>* levels)
{
    levels->resize(1);
    (*levels)[0] = *top;
    buildMipLevels(levels);
}

void buildMipLevels(std::vector<Image>* levels)
{
    if (levels->empty()) {
        return;
    }
    const Image& top = (*levels)[0];
    if (top.width <= 0 || top.height <= 0 ||
        top.rgba.size() != static_cast<size_t>(top.width) * top.height * 4) {
        levels->clear();
        return;
    }
    levels->resize(static_cast<size_t>(mipLevelCount(top.width, top.height)));
    for (size_t i = 1; i < levels->size(); i++) {
        halve(&(*levels)[i - 1], &(*levels)[i]);
    }
}

int mipLevelCount(int width, int height)
{
    int count = 1;
    while (width > 1 || height > 1) {
        width = width > 1 ? width / 2 : 1;
        height = height > 1 ? height / 2 : 1;
        count++;
    }
    return count;
}
