// The decoders behind decodeImageMemory, one file per format.
#pragma once

#include <cstddef>
#include <cstdint>

#include "formats/image.h"

// Largest image accepted: a bad header must not ask for gigabytes.
constexpr int maxImageSide = 16384;
constexpr int64_t maxImagePixels = int64_t{1} << 24;

// Checks the size a header claims, writing "NAME: ..." on refusal.
bool imageSizeAllowed(int64_t width, int64_t height, const char* name, char* error,
                      size_t errorSize);
void imageError(char* error, size_t errorSize, const char* format, ...)
    __attribute__((format(printf, 3, 4)));

int decodePng(const uint8_t* data, size_t size, const char* name, Image* out, char* error,
              size_t errorSize);
int decodeJpeg(const uint8_t* data, size_t size, const char* name, Image* out, char* error,
               size_t errorSize);
// The size from the header alone; refuses what the decoder would refuse
// before reading any pixel.
int checkJpegHeader(const uint8_t* data, size_t size, const char* name, int* width, int* height,
                    char* error, size_t errorSize);
int decodeBmp(const uint8_t* data, size_t size, const char* name, Image* out, char* error,
              size_t errorSize);
