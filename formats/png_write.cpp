#include "formats/png_write.h"

#include <png.h>

#include <cerrno>
#include <csetjmp>
#include <cstdio>
#include <cstring>

#include "common/status.h"

static void pngAppend(png_structp png, png_bytep data, png_size_t length)
{
    std::vector<uint8_t>* out = static_cast<std::vector<uint8_t>*>(png_get_io_ptr(png));
    out->insert(out->end(), data, data + length);
}

static void pngFlush(png_structp) {}

// Kept apart from the row preparation: only values fixed before setjmp
// live across the jump.
static bool pngWriteRows(png_bytep* rows, int width, int height, int colorType, int level,
                         std::vector<uint8_t>* out)
{
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    if (!png) {
        return false;
    }
    png_infop info = png_create_info_struct(png);
    if (!info) {
        png_destroy_write_struct(&png, nullptr);
        return false;
    }
    if (setjmp(png_jmpbuf(png))) {
        png_destroy_write_struct(&png, &info);
        return false;
    }
    png_set_write_fn(png, out, pngAppend, pngFlush);
    png_set_IHDR(png, info, width, height, 8, colorType, PNG_INTERLACE_NONE,
                 PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    if (level >= 0) {
        png_set_compression_level(png, level);
    }
    png_write_info(png, info);
    png_write_image(png, rows);
    png_write_end(png, nullptr);
    png_destroy_write_struct(&png, &info);
    return true;
}

bool encodePng(const Image& image, bool smallest, std::vector<uint8_t>* out)
{
    out->clear();
    if (image.width <= 0 || image.height <= 0 ||
        image.rgba.size() != static_cast<size_t>(image.width) * image.height * 4) {
        return false;
    }
    bool opaque = smallest;
    for (size_t i = 3; opaque && i < image.rgba.size(); i += 4) {
        opaque = image.rgba[i] == 255;
    }
    const int channels = opaque ? 3 : 4;
    std::vector<uint8_t> pixels(static_cast<size_t>(image.width) * image.height * channels);
    for (size_t p = 0, n = static_cast<size_t>(image.width) * image.height; p < n; p++) {
        std::memcpy(&pixels[p * channels], &image.rgba[p * 4], channels);
    }
    std::vector<png_bytep> rows(image.height);
    for (int y = 0; y < image.height; y++) {
        rows[y] = &pixels[static_cast<size_t>(y) * image.width * channels];
    }
    return pngWriteRows(rows.data(), image.width, image.height,
                        opaque ? PNG_COLOR_TYPE_RGB : PNG_COLOR_TYPE_RGB_ALPHA, smallest ? 9 : -1,
                        out);
}

int writePngFile(const char* path, const Image* image)
{
    std::vector<uint8_t> bytes;
    if (image->width <= 0 || image->height <= 0 ||
        image->rgba.size() != static_cast<size_t>(image->width) * image->height * 4) {
        reportError("cannot write %s: no picture to write", path);
        return E_FAIL;
    }
    if (!encodePng(*image, false, &bytes)) {
        reportError("cannot write %s: PNG encoding failed", path);
        return E_FAIL;
    }
    FILE* file = std::fopen(path, "wb");
    if (!file) {
        reportError("cannot write %s: %s", path, std::strerror(errno));
        return E_FAIL;
    }
    const bool written = std::fwrite(bytes.data(), 1, bytes.size(), file) == bytes.size();
    if (std::fclose(file) != 0 || !written) {
        reportError("cannot write %s: %s", path, std::strerror(errno));
        return E_FAIL;
    }
    return 0;
}
