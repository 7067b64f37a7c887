// PNG, JPEG and WAV encoders and the file writer behind them.
#include <cerrno>
#include <csetjmp>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include <jpeglib.h>

#include "common/status.h"
#include "formats/png_write.h"
#include "tools/gen/gen.h"

// Creates or truncates path and writes every byte, reporting errno's text on failure. The file is
// closed once: by the fclose inside ok when the write was complete, otherwise in the error branch.
bool genWriteFile(const char* path, const std::vector<uint8_t>& bytes)
{
    FILE* f = std::fopen(path, "wb");
    if (!f) {
        reportError("%s: cannot create: %s", path, std::strerror(errno));
        return false;
    }
    // An empty vector skips fwrite entirely, so written is 0, which equals the size, and an empty
    // file is produced.
    const size_t written = bytes.empty() ? 0 : std::fwrite(bytes.data(), 1, bytes.size(), f);
    const bool ok = written == bytes.size() && std::fclose(f) == 0;
    if (!ok) {
        reportError("%s: write failed: %s", path, std::strerror(errno));
        if (written != bytes.size())
            std::fclose(f);
    }
    return ok;
}

// An image is encodable only if it has positive dimensions and exactly four bytes per pixel.
static bool validImage(const Image& image)
{
    return image.width > 0 && image.height > 0 &&
           image.rgba.size() == static_cast<size_t>(image.width) * image.height * 4;
}

// base must be the first member: libjpeg's err pointer points at it, and jpegFail casts it back to
// the whole struct to reach jump.
struct JpegError {
    jpeg_error_mgr base;
    jmp_buf jump;
};

// This replaces libjpeg's default error_exit, which ends the process, with a jump back to the
// setjmp in genEncodeJpeg.
static void jpegFail(j_common_ptr info)
{
    longjmp(reinterpret_cast<JpegError*>(info->err)->jump, 1);
}

bool genEncodeJpeg(const Image& image, int quality, std::vector<uint8_t>* out)
{
    if (!validImage(image))
        return false;
    // Only RGB goes to the encoder; each row's alpha is dropped while it is copied into this
    // reused buffer.
    std::vector<uint8_t> row(static_cast<size_t>(image.width) * 3);
    out->clear();

    jpeg_compress_struct cinfo;
    JpegError err;
    unsigned char* buffer = nullptr;
    unsigned long size = 0;
    cinfo.err = jpeg_std_error(&err.base);
    err.base.error_exit = jpegFail;
    // Any libjpeg error arrives here through longjmp. By then buffer may already hold memory
    // allocated by jpeg_mem_dest, so it is freed with free.
    if (setjmp(err.jump)) {
        jpeg_destroy_compress(&cinfo);
        std::free(buffer);
        return false;
    }
    jpeg_create_compress(&cinfo);
    // jpeg_mem_dest allocates and grows buffer itself; size is filled in when compression
    // finishes.
    jpeg_mem_dest(&cinfo, &buffer, &size);
    cinfo.image_width = static_cast<JDIMENSION>(image.width);
    cinfo.image_height = static_cast<JDIMENSION>(image.height);
    cinfo.input_components = 3;
    cinfo.in_color_space = JCS_RGB;
    jpeg_set_defaults(&cinfo);
    jpeg_set_quality(&cinfo, quality, TRUE);
    // Optimised Huffman tables cost an extra pass but give a smaller file.
    cinfo.optimize_coding = TRUE;
    jpeg_start_compress(&cinfo, TRUE);
    while (cinfo.next_scanline < cinfo.image_height) {
        const uint8_t* src = &image.rgba[static_cast<size_t>(cinfo.next_scanline) * image.width * 4];
        for (int x = 0; x < image.width; x++)
            std::memcpy(&row[x * 3], &src[x * 4], 3);
        JSAMPROW rowPointer = row.data();
        jpeg_write_scanlines(&cinfo, &rowPointer, 1);
    }
    jpeg_finish_compress(&cinfo);
    jpeg_destroy_compress(&cinfo);
    out->assign(buffer, buffer + size);
    std::free(buffer);
    return true;
}

// Values are written least significant byte first, as the RIFF layout requires.
static void put16(std::vector<uint8_t>* out, uint32_t v)
{
    out->push_back(static_cast<uint8_t>(v & 0xFF));
    out->push_back(static_cast<uint8_t>((v >> 8) & 0xFF));
}

static void put32(std::vector<uint8_t>* out, uint32_t v)
{
    put16(out, v & 0xFFFF);
    put16(out, v >> 16);
}

static void putTag(std::vector<uint8_t>* out, const char* tag)
{
    out->insert(out->end(), tag, tag + 4);
}

// Writes a 44-byte header for mono 16-bit PCM, then the samples. The RIFF size is the file length
// minus 8: for example, 44100 samples give 88200 data bytes and a RIFF size of 88236.
void genEncodeWav(const std::vector<int16_t>& samples, int sampleRate, std::vector<uint8_t>* out)
{
    const uint32_t dataBytes = static_cast<uint32_t>(samples.size() * 2);
    out->clear();
    out->reserve(44 + dataBytes);
    putTag(out, "RIFF");
    put32(out, 36 + dataBytes);
    putTag(out, "WAVE");
    putTag(out, "fmt ");
    put32(out, 16);
    put16(out, 1);  // PCM
    put16(out, 1);  // mono
    put32(out, static_cast<uint32_t>(sampleRate));
    // The byte rate is the sample rate times the 2 bytes in each mono 16-bit frame.
    put32(out, static_cast<uint32_t>(sampleRate) * 2);
    put16(out, 2);   // block align
    put16(out, 16);  // bits per sample
    putTag(out, "data");
    put32(out, dataBytes);
    for (int16_t s : samples)
        put16(out, static_cast<uint16_t>(s));
}

bool genWritePng(const char* path, const Image& image)
{
    std::vector<uint8_t> bytes;
    if (!encodePng(image, true, &bytes)) {
        reportError("%s: PNG encoding failed (%dx%d)", path, image.width, image.height);
        return false;
    }
    return genWriteFile(path, bytes);
}

bool genWriteJpeg(const char* path, const Image& image, int quality)
{
    std::vector<uint8_t> bytes;
    if (!genEncodeJpeg(image, quality, &bytes)) {
        reportError("%s: JPEG encoding failed (%dx%d)", path, image.width, image.height);
        return false;
    }
    return genWriteFile(path, bytes);
}

bool genWriteWav(const char* path, const std::vector<int16_t>& samples, int sampleRate)
{
    // Unlike genEncodeWav, this refuses an empty sample list or a non-positive rate.
    if (sampleRate <= 0 || samples.empty()) {
        reportError("%s: no samples to write", path);
        return false;
    }
    std::vector<uint8_t> bytes;
    genEncodeWav(samples, sampleRate, &bytes);
    return genWriteFile(path, bytes);
}
