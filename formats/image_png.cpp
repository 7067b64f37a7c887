// PNG through libpng. libpng reports errors by longjmp, so the functions
// holding a setjmp own no C++ objects: the caller allocates around them.
#include <csetjmp>
#include <cstring>

#include <png.h>

#include "formats/image_internal.h"
#include "common/status.h"

struct PngSource {
    const uint8_t* data;
    size_t size;
    size_t pos;
    char message[160];
};

static void pngRead(png_structp png, png_bytep out, png_size_t length)
{
    PngSource* src = static_cast<PngSource*>(png_get_io_ptr(png));
    if (length > src->size - src->pos) {
        png_error(png, "file is truncated");
    }
    std::memcpy(out, src->data + src->pos, length);
    src->pos += length;
}

static void pngFail(png_structp png, png_const_charp message)
{
    PngSource* src = static_cast<PngSource*>(png_get_error_ptr(png));
    std::strncpy(src->message, message, sizeof src->message - 1);
    src->message[sizeof src->message - 1] = '\0';
    png_longjmp(png, 1);
}

static void pngWarn(png_structp, png_const_charp)
{
}

// Reads the header and sets up the expansion to 8-bit RGBA.
static bool readHeader(png_structp png, png_infop info, png_uint_32* width, png_uint_32* height)
{
    if (setjmp(png_jmpbuf(png))) {
        return false;
    }
    png_read_info(png, info);
    *width = png_get_image_width(png, info);
    *height = png_get_image_height(png, info);
    const int colorType = png_get_color_type(png, info);
    png_set_expand(png);  // palette to RGB, gray below 8 bits to 8, tRNS to alpha
    png_set_strip_16(png);
    if (colorType == PNG_COLOR_TYPE_GRAY || colorType == PNG_COLOR_TYPE_GRAY_ALPHA) {
        png_set_gray_to_rgb(png);
    }
    if (!(colorType & PNG_COLOR_MASK_ALPHA) && !png_get_valid(png, info, PNG_INFO_tRNS)) {
        png_set_add_alpha(png, 0xff, PNG_FILLER_AFTER);
    }
    png_set_interlace_handling(png);
    png_read_update_info(png, info);
    return true;
}

static bool readRows(png_structp png, png_infop info, png_bytepp rows)
{
    if (setjmp(png_jmpbuf(png))) {
        return false;
    }
    png_read_image(png, rows);
    png_read_end(png, info);
    return true;
}

int decodePng(const uint8_t* data, size_t size, const char* name, Image* out, char* error,
              size_t errorSize)
{
    PngSource src;
    src.data = data;
    src.size = size;
    src.pos = 0;
    std::strcpy(src.message, "unknown error");
    png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, &src, pngFail, pngWarn);
    png_infop info = png ? png_create_info_struct(png) : nullptr;
    if (!info) {
        png_destroy_read_struct(&png, nullptr, nullptr);
        imageError(error, errorSize, "%s: cannot start the PNG decoder", name);
        return E_FAIL;
    }
    png_set_read_fn(png, &src, pngRead);
    png_set_user_limits(png, maxImageSide, maxImageSide);
    // libpng allocates an ancillary chunk's claimed length before reading
    // it (2 GB for a corrupt tEXt). Textures need none of them but tRNS, so
    // all are skipped unread, gamma included: texels are used as stored.
    png_set_keep_unknown_chunks(png, PNG_HANDLE_CHUNK_NEVER, nullptr, -1);
    png_set_chunk_malloc_max(png, 8u << 20);
    png_uint_32 width = 0, height = 0;
    int status = E_FAIL;
    if (!readHeader(png, info, &width, &height)) {
        imageError(error, errorSize, "%s: bad PNG: %s", name, src.message);
    } else if (imageSizeAllowed(width, height, name, error, errorSize)) {
        if (png_get_rowbytes(png, info) != static_cast<size_t>(width) * 4) {
            imageError(error, errorSize, "%s: PNG layout not supported", name);
        } else {
            Image& image = *out;
            image.width = static_cast<int>(width);
            image.height = static_cast<int>(height);
            image.rgba.resize(static_cast<size_t>(width) * height * 4);
            std::vector<png_bytep> rows(height);
            for (png_uint_32 y = 0; y < height; y++) {
                rows[y] = &image.rgba[static_cast<size_t>(y) * width * 4];
            }
            if (readRows(png, info, rows.data())) {
                status = S_OK_STATUS;
            } else {
                imageError(error, errorSize, "%s: bad PNG: %s", name, src.message);
            }
        }
    }
    png_destroy_read_struct(&png, &info, nullptr);
    return status;
}
