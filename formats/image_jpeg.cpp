// JPEG through libjpeg(-turbo). The default error handler exits the
// process; ours jumps back. Any warning is corrupt or truncated data and
// fails the decode too, rather than showing a grey-filled texture.
#include <csetjmp>
#include <cstdio>
#include <cstring>

#include <jpeglib.h>

#include "formats/image_internal.h"
#include "common/status.h"

struct JpegErrors {
    jpeg_error_mgr manager;
    jmp_buf jump;
    char message[JMSG_LENGTH_MAX];
};

static void jpegExit(j_common_ptr info)
{
    JpegErrors* errors = reinterpret_cast<JpegErrors*>(info->err);
    info->err->format_message(info, errors->message);
    std::longjmp(errors->jump, 1);
}

static void jpegMessage(j_common_ptr info, int level)
{
    if (level < 0) {
        JpegErrors* errors = reinterpret_cast<JpegErrors*>(info->err);
        if (errors->manager.num_warnings++ == 0) {
            info->err->format_message(info, errors->message);
        }
    }
}

static void jpegOutput(j_common_ptr)
{
}

static bool readHeader(jpeg_decompress_struct* info, JpegErrors* errors, const uint8_t* data,
                       size_t size)
{
    if (setjmp(errors->jump)) {
        return false;
    }
    jpeg_create_decompress(info);
    jpeg_mem_src(info, data, static_cast<unsigned long>(size));
    jpeg_read_header(info, TRUE);
    info->out_color_space = JCS_EXT_RGBA;
    return errors->manager.num_warnings == 0;
}

static bool readRows(jpeg_decompress_struct* info, JpegErrors* errors, const Image* image,
                     uint8_t* rgba)
{
    if (setjmp(errors->jump)) {
        return false;
    }
    jpeg_start_decompress(info);
    if (info->output_components != 4 || static_cast<int>(info->output_width) != image->width ||
        static_cast<int>(info->output_height) != image->height) {
        std::strcpy(errors->message, "unexpected output layout");
        return false;
    }
    const size_t stride = static_cast<size_t>(info->output_width) * 4;
    while (info->output_scanline < info->output_height) {
        JSAMPROW row = rgba + static_cast<size_t>(info->output_scanline) * stride;
        jpeg_read_scanlines(info, &row, 1);
        if (errors->manager.num_warnings > 0) {
            return false;
        }
    }
    jpeg_finish_decompress(info);
    return errors->manager.num_warnings == 0;
}

// Sets up the error handling and reads the header; false after reporting.
// The caller destroys info either way.
static bool startJpeg(jpeg_decompress_struct* info, JpegErrors* errors, const uint8_t* data,
                      size_t size, const char* name, char* error, size_t errorSize)
{
    std::memset(info, 0, sizeof *info);
    info->err = jpeg_std_error(&errors->manager);
    errors->manager.error_exit = jpegExit;
    errors->manager.emit_message = jpegMessage;
    errors->manager.output_message = jpegOutput;
    std::strcpy(errors->message, "unknown error");
    if (!readHeader(info, errors, data, size)) {
        imageError(error, errorSize, "%s: bad JPEG: %s", name, errors->message);
        return false;
    }
    return true;
}

int checkJpegHeader(const uint8_t* data, size_t size, const char* name, int* width, int* height,
                    char* error, size_t errorSize)
{
    jpeg_decompress_struct info;
    JpegErrors errors;
    int status = E_FAIL;
    if (startJpeg(&info, &errors, data, size, name, error, errorSize)) {
        const J_COLOR_SPACE space = info.jpeg_color_space;
        if (space != JCS_GRAYSCALE && space != JCS_YCbCr && space != JCS_RGB) {
            // The only sources libjpeg converts to RGBA.
            imageError(error, errorSize, "%s: bad JPEG: colour space %d cannot be shown", name,
                       static_cast<int>(space));
        } else if (imageSizeAllowed(info.image_width, info.image_height, name, error,
                                    errorSize)) {
            *width = static_cast<int>(info.image_width);
            *height = static_cast<int>(info.image_height);
            status = S_OK_STATUS;
        }
    }
    jpeg_destroy_decompress(&info);
    return status;
}

int decodeJpeg(const uint8_t* data, size_t size, const char* name, Image* out, char* error,
               size_t errorSize)
{
    jpeg_decompress_struct info;
    JpegErrors errors;
    int status = E_FAIL;
    if (startJpeg(&info, &errors, data, size, name, error, errorSize) &&
        imageSizeAllowed(info.image_width, info.image_height, name, error, errorSize)) {
        Image& image = *out;
        image.width = static_cast<int>(info.image_width);
        image.height = static_cast<int>(info.image_height);
        image.rgba.resize(static_cast<size_t>(image.width) * image.height * 4);
        if (readRows(&info, &errors, &image, image.rgba.data())) {
            status = S_OK_STATUS;
        } else {
            imageError(error, errorSize, "%s: bad JPEG: %s", name, errors.message);
        }
    }
    jpeg_destroy_decompress(&info);
    return status;
}
