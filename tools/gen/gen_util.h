// Deterministic randomness, noise and text for the generator's textures and
// sounds. Nothing here reads the clock: the same seed gives the same output.
#pragma once

#include <cstdint>
#include <vector>

struct GenRandom {
    uint32_t state;  // never 0
};

// Uniform in [0, 1).
float genRandomUnit(GenRandom* random);
// Uniform in [-1, 1).
float genRandomSigned(GenRandom* random);

// Integer hash of three values, well mixed.
uint32_t genHash(uint32_t a, uint32_t b, uint32_t c);
// Smooth value noise in [0, 1] on a lattice that repeats every periodX cells
// in x and periodY cells in y, so a texture spanning one period tiles
// seamlessly.
float genPeriodicNoise(float x, float y, int periodX, int periodY, uint32_t seed);

// Coverage (0..1) of a line of text in the ball-number font, cropped to its
// ink. false after reporting when the font cannot be read.
struct GenTextBitmap {
    int width;
    int height;
    std::vector<float> coverage;  // width * height, top row first
};
bool genRenderText(const char* text, float pixelHeight, GenTextBitmap* out);
// Bilinear coverage at (x, y) in bitmap pixels; 0 outside.
float genSampleText(const GenTextBitmap& bitmap, float x, float y);
