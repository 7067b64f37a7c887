#include "formats/image.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include <zlib.h>

#include "common/read_file.h"
#include "common/status.h"

namespace {

std::string fixture(const char* name)
{
    return std::string(BAIZE_FIXTURES) + "/images/" + name;
}

std::vector<uint8_t> fixtureBytes(const char* name)
{
    std::vector<uint8_t> bytes;
    char error[512];
    if (readWholeFile(fixture(name).c_str(), &bytes, error, sizeof error) != 0) {
        ADD_FAILURE() << "missing fixture " << error;
    }
    return bytes;
}

struct Rgba {
    int r, g, b, a;
};

Rgba pixel(const Image& image, int x, int y)
{
    const uint8_t* p = &image.rgba[(static_cast<size_t>(y) * image.width + x) * 4];
    return Rgba{p[0], p[1], p[2], p[3]};
}

// The fixtures' 3x2 source image, top row first (see make_images.sh).
const Rgba source[6] = {{255, 0, 0, 255},     {0, 255, 0, 255}, {0, 0, 255, 128},
                        {255, 255, 255, 255}, {0, 0, 0, 0},     {128, 128, 128, 255}};

TEST(Image, DecodesTheSamePixelsFromEveryLosslessFormat)
{
    enum Alpha { opaque, kept, onOff };  // PNG8 keeps only full transparency
    const struct {
        const char* file;
        Alpha alpha;
    } cases[] = {
        {"rgba.png", kept},    {"palette.png", onOff}, {"rgb16.png", opaque},
        {"rgb24.bmp", opaque}, {"rgba32.bmp", kept},   {"pal4.bmp", opaque},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.file);
        Image image;
        char error[256];
        ASSERT_EQ(decodeImageFile(fixture(c.file).c_str(), &image, error, sizeof error),
                  S_OK_STATUS) << error;
        ASSERT_EQ(image.width, 3);
        ASSERT_EQ(image.height, 2);
        ASSERT_EQ(image.rgba.size(), 24u);
        for (int i = 0; i < 6; i++) {
            const Rgba got = pixel(image, i % 3, i / 3);
            const Rgba& want = source[i];
            const int alpha = c.alpha == kept ? want.a : c.alpha == onOff && want.a == 0 ? 0 : 255;
            EXPECT_EQ(got.a, alpha) << "pixel " << i;
            if (alpha == 0) {
                continue;  // a writer may store any colour under full transparency
            }
            EXPECT_EQ(got.r, want.r) << "pixel " << i;
            EXPECT_EQ(got.g, want.g) << "pixel " << i;
            EXPECT_EQ(got.b, want.b) << "pixel " << i;
        }
    }
}

TEST(Image, GreyPngBecomesOpaqueGreyRgba)
{
    Image image;
    char error[256];
    ASSERT_EQ(decodeImageFile(fixture("gray.png").c_str(), &image, error, sizeof error),
              S_OK_STATUS) << error;
    ASSERT_EQ(image.rgba.size(), 24u);
    for (int i = 0; i < 6; i++) {
        const Rgba p = pixel(image, i % 3, i / 3);
        EXPECT_EQ(p.r, p.g);
        EXPECT_EQ(p.g, p.b);
        EXPECT_EQ(p.a, 255);
    }
    EXPECT_EQ(pixel(image, 0, 1).r, 255);  // white
    EXPECT_EQ(pixel(image, 1, 1).r, 0);    // black
}

TEST(Image, JpegDecodesColourAndGrey)
{
    Image photo, grey;
    char error[256];
    ASSERT_EQ(decodeImageFile(fixture("photo.jpg").c_str(), &photo, error, sizeof error),
              S_OK_STATUS) << error;
    ASSERT_EQ(photo.width, 16);
    ASSERT_EQ(photo.height, 16);
    const Rgba left = pixel(photo, 2, 8), right = pixel(photo, 13, 8);
    EXPECT_GT(left.r, 230);
    EXPECT_LT(left.b, 25);
    EXPECT_GT(right.b, 230);
    EXPECT_LT(right.r, 25);
    EXPECT_EQ(left.a, 255);
    ASSERT_EQ(decodeImageFile(fixture("gray.jpg").c_str(), &grey, error, sizeof error),
              S_OK_STATUS) << error;
    const Rgba g = pixel(grey, 5, 5);
    EXPECT_NEAR(g.r, 128, 3);
    EXPECT_EQ(g.r, g.g);
    EXPECT_EQ(g.g, g.b);
    EXPECT_EQ(g.a, 255);
}

TEST(Image, TopDownBmpReadsTopRowFirst)
{
    // The bottom-up fixture with its rows swapped and its height negated.
    std::vector<uint8_t> bytes = fixtureBytes("rgb24.bmp");
    ASSERT_EQ(bytes.size(), 78u);
    const size_t pixels = 54, stride = 12;
    std::vector<uint8_t> row0(bytes.begin() + pixels, bytes.begin() + pixels + stride);
    std::copy(bytes.begin() + pixels + stride, bytes.end(), bytes.begin() + pixels);
    std::copy(row0.begin(), row0.end(), bytes.begin() + pixels + stride);
    const int32_t height = -2;
    std::memcpy(&bytes[22], &height, 4);
    Image image;
    char error[256];
    ASSERT_EQ(decodeImageMemory(bytes.data(), bytes.size(), "top.bmp", &image, error,
                                sizeof error), S_OK_STATUS) << error;
    EXPECT_EQ(pixel(image, 0, 0).r, 255);  // red, top left
    EXPECT_EQ(pixel(image, 0, 0).g, 0);
    EXPECT_EQ(pixel(image, 0, 1).g, 255);  // white, bottom left
    EXPECT_EQ(pixel(image, 2, 1).r, 128);
}

TEST(Image, BadInputFailsNamingTheFile)
{
    const std::vector<uint8_t> png = fixtureBytes("rgba.png");
    const std::vector<uint8_t> jpeg = fixtureBytes("photo.jpg");
    const std::vector<uint8_t> bmp = fixtureBytes("rgba32.bmp");
    ASSERT_FALSE(png.empty() || jpeg.empty() || bmp.empty());

    std::vector<uint8_t> jpegGarbage = jpeg;
    for (size_t i = jpeg.size() / 2; i < jpeg.size() - 2; i++) {
        jpegGarbage[i] = static_cast<uint8_t>(i * 7);
    }
    std::vector<uint8_t> pngBadCrc = png;
    pngBadCrc[29] ^= 0xff;  // inside the IHDR chunk's checksum
    std::vector<uint8_t> pngHuge = png;
    pngHuge[17] = 0x7f;  // width of 8 million, with a checksum that agrees
    const uLong crc = crc32(0, &pngHuge[12], 17);
    for (int i = 0; i < 4; i++) {
        pngHuge[29 + i] = static_cast<uint8_t>(crc >> (24 - 8 * i));
    }
    std::vector<uint8_t> bmpHuge = bmp;
    bmpHuge[21] = 0x7f;
    std::vector<uint8_t> bmp16 = bmp;
    bmp16[28] = 16;  // 16 bits per pixel, not supported
    const std::vector<uint8_t> text = {'h', 'e', 'l', 'l', 'o'};

    const struct {
        const char* name;
        const std::vector<uint8_t>* bytes;
        const char* message;
    } cases[] = {
        {"garbage.jpg", &jpegGarbage, "bad JPEG"},
        {"crc.png", &pngBadCrc, "bad PNG"},
        {"huge.png", &pngHuge, "bad PNG"},
        {"huge.bmp", &bmpHuge, "too large"},
        {"deep.bmp", &bmp16, "unsupported BMP"},
        {"text.png", &text, "not a PNG, JPEG or BMP"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Image image;
        char error[256] = "";
        EXPECT_EQ(decodeImageMemory(c.bytes->data(), c.bytes->size(), c.name, &image, error,
                                    sizeof error), E_FAIL);
        EXPECT_EQ(std::strncmp(error, c.name, std::strlen(c.name)), 0) << error;
        EXPECT_NE(std::strstr(error, c.message), nullptr) << error;
    }
}

// A PNG whose IHDR field at offset (from the file start) is value, with a
// checksum that agrees.
std::vector<uint8_t> pngWithHeaderByte(size_t offset, uint8_t value)
{
    std::vector<uint8_t> png = fixtureBytes("rgba.png");
    png[offset] = value;
    const uLong crc = crc32(0, &png[12], 17);
    for (int i = 0; i < 4; i++) {
        png[29 + i] = static_cast<uint8_t>(crc >> (24 - 8 * i));
    }
    return png;
}

// The start-up check reads headers only: it agrees with the decoder on every
// good file's size, refuses what the decoder refuses from the header alone,
// and lets through a file whose damage lies in its pixels.
TEST(Image, HeaderCheckAgreesWithTheDecoder)
{
    for (const char* name : {"rgba.png", "rgb16.png", "palette.png", "gray.png", "photo.jpg",
                             "gray.jpg", "rgb24.bmp", "rgba32.bmp", "pal4.bmp"}) {
        SCOPED_TRACE(name);
        const std::vector<uint8_t> bytes = fixtureBytes(name);
        Image image;
        char error[256] = "";
        ASSERT_EQ(decodeImageMemory(bytes.data(), bytes.size(), name, &image, error, sizeof error),
                  0) << error;
        int width = 0, height = 0;
        ASSERT_EQ(checkImageFile(fixture(name).c_str(), &width, &height, error, sizeof error), 0)
            << error;
        EXPECT_EQ(width, image.width);
        EXPECT_EQ(height, image.height);
    }

    const std::vector<uint8_t> jpeg = fixtureBytes("photo.jpg");
    const size_t scan = std::string(jpeg.begin(), jpeg.end()).find("\xff\xda");
    ASSERT_NE(scan, std::string::npos);
    const std::vector<uint8_t> jpegCutInPixels(jpeg.begin(),
                                               jpeg.begin() + scan + 2 + jpeg[scan + 3] + 2);
    std::vector<uint8_t> pngBadCrc = fixtureBytes("rgba.png");
    pngBadCrc[30] ^= 0xff;
    std::vector<uint8_t> jpegNoFrame = jpeg;
    jpegNoFrame.resize(20);
    const struct {
        const char* name;
        std::vector<uint8_t> bytes;
        int status;
        const char* message;
    } cases[] = {
        {"pixels.jpg", jpegCutInPixels, 0, ""},
        {"short.jpg", jpegNoFrame, E_FAIL, "bad JPEG"},
        {"crc.png", pngBadCrc, E_FAIL, "CRC"},
        {"huge.png", pngWithHeaderByte(17, 0x7f), E_FAIL, "too large"},
        {"depth.png", pngWithHeaderByte(24, 4), E_FAIL, "bad PNG"},      // RGB of 4 bits
        {"laced.png", pngWithHeaderByte(28, 2), E_FAIL, "bad PNG"},      // no such interlace
        {"short.png", std::vector<uint8_t>(pngBadCrc.begin(), pngBadCrc.begin() + 30), E_FAIL,
         "bad PNG"},
        {"text.png", {'h', 'e', 'l', 'l', 'o'}, E_FAIL, "not a PNG, JPEG or BMP"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        int width = 0, height = 0;
        char error[256] = "";
        EXPECT_EQ(checkImageMemory(c.bytes.data(), c.bytes.size(), c.name, &width, &height, error,
                                   sizeof error), c.status) << error;
        EXPECT_NE(std::strstr(error, c.message), nullptr) << error;
        Image image;
        EXPECT_EQ(decodeImageMemory(c.bytes.data(), c.bytes.size(), c.name, &image, error,
                                    sizeof error), E_FAIL);
        if (c.status != 0) {
            EXPECT_EQ(std::strncmp(error, c.name, std::strlen(c.name)), 0) << error;
        }
    }
}

// Truncated anywhere, every format fails with the file's name; the copy is
// exactly as long as the cut, so the sanitizer build catches overreads.
TEST(Image, EveryTruncationFails)
{
    for (const char* name : {"rgba.png", "rgb16.png", "palette.png", "photo.jpg", "gray.jpg",
                             "rgb24.bmp", "rgba32.bmp", "pal4.bmp"}) {
        SCOPED_TRACE(name);
        const std::vector<uint8_t> full = fixtureBytes(name);
        for (size_t n = 0; n < full.size(); n++) {
            std::vector<uint8_t> cut(full.begin(), full.begin() + n);
            Image image;
            char error[256] = "";
            ASSERT_EQ(decodeImageMemory(cut.data(), cut.size(), "cut", &image, error,
                                        sizeof error), E_FAIL) << "cut at " << n;
            ASSERT_EQ(std::strncmp(error, "cut: ", 5), 0) << error;
        }
    }
}

TEST(Image, MissingFileNamesIt)
{
    Image image;
    char error[512];
    const std::string path = fixture("no_such_texture.jpg");
    EXPECT_EQ(decodeImageFile(path.c_str(), &image, error, sizeof error), E_FAIL);
    EXPECT_NE(std::strstr(error, path.c_str()), nullptr) << error;
}

TEST(Image, MipChainOfOddSizeCoversEveryPixel)
{
    Image top;
    top.width = 5;
    top.height = 3;
    for (int y = 0; y < 3; y++) {
        for (int x = 0; x < 5; x++) {
            const uint8_t p[4] = {static_cast<uint8_t>(x * 50), static_cast<uint8_t>(y * 100), 7,
                                  255};
            top.rgba.insert(top.rgba.end(), p, p + 4);
        }
    }
    std::vector<Image> levels;
    buildMipChain(&top, &levels);
    ASSERT_EQ(levels.size(), 3u);
    EXPECT_EQ(mipLevelCount(5, 3), 3);
    EXPECT_EQ(mipLevelCount(512, 256), 10);
    const int sizes[3][2] = {{5, 3}, {2, 1}, {1, 1}};
    for (int i = 0; i < 3; i++) {
        EXPECT_EQ(levels[i].width, sizes[i][0]);
        EXPECT_EQ(levels[i].height, sizes[i][1]);
        EXPECT_EQ(levels[i].rgba.size(), static_cast<size_t>(sizes[i][0] * sizes[i][1] * 4));
    }
    EXPECT_EQ(levels[0].rgba, top.rgba);
    // Columns 0-1 and 2-4 (the odd one joins the last pair), all three rows.
    EXPECT_EQ(pixel(levels[1], 0, 0).r, 25);
    EXPECT_EQ(pixel(levels[1], 1, 0).r, 150);
    EXPECT_EQ(pixel(levels[1], 0, 0).g, 100);
    EXPECT_EQ(pixel(levels[1], 1, 0).b, 7);
    EXPECT_EQ(pixel(levels[1], 1, 0).a, 255);
    EXPECT_EQ(pixel(levels[2], 0, 0).r, 88);  // (25 + 150) / 2, rounded

    Image tall;
    tall.width = 1;
    tall.height = 4;
    tall.rgba.assign(16, 9);
    buildMipChain(&tall, &levels);
    ASSERT_EQ(levels.size(), 3u);
    EXPECT_EQ(levels[1].width, 1);
    EXPECT_EQ(levels[1].height, 2);
    EXPECT_EQ(pixel(levels[2], 0, 0).a, 9);

    Image bad;
    bad.width = 4;
    bad.height = 4;
    bad.rgba.assign(10, 0);
    buildMipChain(&bad, &levels);
    EXPECT_TRUE(levels.empty());
}

}  // namespace
