// Uncompressed BMP: 24-bit, 32-bit (plain or with bit-field masks) and
// 1-, 4- or 8-bit palettised; rows bottom-up or, with a negative height, top-down.
#include <cstring>

#include "formats/bytes.h"
#include "formats/image_internal.h"
#include "common/status.h"

struct Channel {
    uint32_t mask;
    int shift;
    uint32_t max;  // mask >> shift
};

static Channel channel(uint32_t mask)
{
    Channel c{mask, 0, 0};
    if (mask != 0) {
        while (!((mask >> c.shift) & 1)) {
            c.shift++;
        }
        c.max = mask >> c.shift;
    }
    return c;
}

static uint8_t extract(const Channel& c, uint32_t pixel, uint8_t whenAbsent)
{
    if (c.mask == 0) {
        return whenAbsent;
    }
    const uint64_t v = (pixel & c.mask) >> c.shift;
    return static_cast<uint8_t>((v * 255 + c.max / 2) / c.max);
}

int decodeBmp(const uint8_t* data, size_t size, const char* name, Image* out, char* error,
              size_t errorSize)
{
    const size_t fileHeader = 14;
    if (size < fileHeader + 4) {
        imageError(error, errorSize, "%s: truncated BMP header", name);
        return E_FAIL;
    }
    const uint32_t pixelOffset = get32(data + 10);
    const uint32_t infoSize = get32(data + fileHeader);
    if (infoSize < 40 || infoSize > size - fileHeader) {
        imageError(error, errorSize, "%s: unsupported or truncated BMP header (%u bytes)", name,
                   infoSize);
        return E_FAIL;
    }
    const uint8_t* info = data + fileHeader;
    const int32_t width = static_cast<int32_t>(get32(info + 4));
    const int32_t rawHeight = static_cast<int32_t>(get32(info + 8));
    const uint32_t bits = get16(info + 14);
    const uint32_t compression = get32(info + 16);
    const uint32_t paletteUsed = get32(info + 32);
    const bool topDown = rawHeight < 0;
    const int64_t height = topDown ? -static_cast<int64_t>(rawHeight) : rawHeight;
    if (!imageSizeAllowed(width, height, name, error, errorSize)) {
        return E_FAIL;
    }
    const bool bitFields = compression == 3 && bits == 32;
    const bool paletted = bits == 1 || bits == 4 || bits == 8;
    if (!((bits == 24 || bits == 32 || paletted) && compression == 0) && !bitFields) {
        imageError(error, errorSize, "%s: unsupported BMP (%u bits, compression %u)", name, bits,
                   compression);
        return E_FAIL;
    }
    // Masks sit right after a 40-byte header, or inside a longer one.
    Channel red = channel(0x00ff0000u), green = channel(0x0000ff00u), blue = channel(0x000000ffu),
            alpha = channel(0);
    bool plainAlpha = bits == 32 && !bitFields;
    if (bitFields) {
        const size_t maskEnd = fileHeader + 40 + 12;
        if (size < maskEnd) {
            imageError(error, errorSize, "%s: truncated BMP colour masks", name);
            return E_FAIL;
        }
        red = channel(get32(data + fileHeader + 40));
        green = channel(get32(data + fileHeader + 44));
        blue = channel(get32(data + fileHeader + 48));
        if (infoSize >= 56) {
            alpha = channel(get32(data + fileHeader + 52));
        }
    }
    uint8_t palette[256][4];
    std::memset(palette, 0, sizeof palette);
    uint32_t paletteCount = 0;
    if (paletted) {
        paletteCount = paletteUsed == 0 ? 1u << bits : paletteUsed;
        const size_t start = fileHeader + infoSize;
        if (paletteCount > 256 || paletteCount * 4 > size - start) {
            imageError(error, errorSize, "%s: bad or truncated BMP palette (%u colours)", name,
                       paletteCount);
            return E_FAIL;
        }
        std::memcpy(palette, data + start, paletteCount * 4);
    }
    const size_t stride = (static_cast<size_t>(width) * bits + 31) / 32 * 4;
    if (pixelOffset > size || stride * static_cast<size_t>(height) > size - pixelOffset) {
        imageError(error, errorSize, "%s: BMP pixel data is truncated", name);
        return E_FAIL;
    }
    Image image;
    image.width = width;
    image.height = static_cast<int>(height);
    image.rgba.resize(static_cast<size_t>(width) * image.height * 4);
    bool anyAlpha = false;
    for (int y = 0; y < image.height; y++) {
        const int fileRow = topDown ? y : image.height - 1 - y;
        const uint8_t* src = data + pixelOffset + static_cast<size_t>(fileRow) * stride;
        uint8_t* dst = &image.rgba[static_cast<size_t>(y) * width * 4];
        for (int x = 0; x < width; x++, dst += 4) {
            if (paletted) {
                // Pixels fill each byte from its high bits down.
                const size_t bit = static_cast<size_t>(x) * bits;
                const uint8_t index = static_cast<uint8_t>(
                    (src[bit / 8] >> (8 - bits - bit % 8)) & ((1u << bits) - 1));
                if (index >= paletteCount) {
                    imageError(error, errorSize, "%s: BMP colour index %u outside the palette",
                               name, index);
                    return E_FAIL;
                }
                dst[0] = palette[index][2];
                dst[1] = palette[index][1];
                dst[2] = palette[index][0];
                dst[3] = 255;
            } else if (bits == 24) {
                const uint8_t* p = src + x * 3;
                dst[0] = p[2];
                dst[1] = p[1];
                dst[2] = p[0];
                dst[3] = 255;
            } else {
                const uint32_t pixel = get32(src + x * 4);
                dst[0] = extract(red, pixel, 0);
                dst[1] = extract(green, pixel, 0);
                dst[2] = extract(blue, pixel, 0);
                dst[3] = plainAlpha ? static_cast<uint8_t>(pixel >> 24) : extract(alpha, pixel, 255);
                anyAlpha = anyAlpha || dst[3] != 0;
            }
        }
    }
    // Most writers leave the fourth byte of plain 32-bit pixels at zero:
    // then it is padding, not a fully transparent image.
    if (plainAlpha && !anyAlpha) {
        for (size_t i = 3; i < image.rgba.size(); i += 4) {
            image.rgba[i] = 255;
        }
    }
    *out = std::move(image);
    return S_OK_STATUS;
}
