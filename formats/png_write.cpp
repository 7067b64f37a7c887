#include "formats/png_write.h"

#include <png.h>

#include <cerrno>
#include <csetjmp>
#include <cstdio>
#include <cstring>

#include "common/status.h"

int writePngFile(const char* path, const Image* image)
{
    if (image->width <= 0 || image->height <= 0 ||
        image->rgba.size() != static_cast<size_t>(image->width) * image->height * 4) {
        reportError("cannot write %s: no picture to write", path);
        return E_FAIL;
    }
    FILE* file = std::fopen(path, "wb");
    if (!file) {
        reportError("cannot write %s: %s", path, std::strerror(errno));
        return E_FAIL;
    }
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png ? png_create_info_struct(png) : nullptr;
    if (!png || !info || setjmp(png_jmpbuf(png))) {
        png_destroy_write_struct(&png, &info);
        std::fclose(file);
        reportError("cannot write %s: PNG encoding failed", path);
        return E_FAIL;
    }
    png_init_io(png, file);
    png_set_IHDR(png, info, image->width, image->height, 8, PNG_COLOR_TYPE_RGBA,
                 PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    png_write_info(png, info);
    for (int y = 0; y < image->height; y++) {
        png_write_row(png, image->rgba.data() + static_cast<size_t>(y) * image->width * 4);
    }
    png_write_end(png, nullptr);
    png_destroy_write_struct(&png, &info);
    if (std::fclose(file) != 0) {
        reportError("cannot write %s: %s", path, std::strerror(errno));
        return E_FAIL;
    }
    return 0;
}
