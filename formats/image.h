// Image decoding for textures: JPEG, PNG and uncompressed BMP, to RGBA8.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

struct Image {
    int width;
    int height;
    std::vector<uint8_t> rgba;  // width * height * 4 bytes, top row first
};

// Decodes the file at path (format told by its content, not its name) into
// out, reusing out's buffer. Returns 0, or E_FAIL with a message naming the
// file in error and out's pixels undefined.
int decodeImageFile(const char* path, Image* out, char* error, size_t errorSize);
int decodeImageMemory(const uint8_t* data, size_t size, const char* name, Image* out,
                      char* error, size_t errorSize);

// Checks the file's header only (a BMP is decoded whole): the size, and
// what the decoder would refuse before reading any pixel. A file that
// passes may still fail to decode. 0, or E_FAIL as decodeImageFile.
int checkImageFile(const char* path, int* width, int* height, char* error, size_t errorSize);
int checkImageMemory(const uint8_t* data, size_t size, const char* name, int* width,
                     int* height, char* error, size_t errorSize);

// Fills levels with the full mip chain of top: levels[0] is top, each next
// level halves both sizes (never below 1) with a box filter, down to 1x1.
// An odd size's last column or row is averaged into its neighbour's texel.
// Leaves levels empty when top's size and pixel data disagree.
void buildMipChain(const Image* top, std::vector<Image>* levels);
// The same with levels[0] as the top: the levels below it are made in the
// buffers levels already holds, so a chain reused for texture after texture
// allocates and touches new memory only where it grows.
void buildMipLevels(std::vector<Image>* levels);
// The number of levels buildMipChain makes for a top level of this size.
int mipLevelCount(int width, int height);
