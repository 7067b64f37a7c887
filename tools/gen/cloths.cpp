// The six cloth textures: worsted cloth with a fine, even weave, tileable.
#include <cstdio>
#include <string>

#include "tools/gen/gen.h"
#include "tools/gen/gen_util.h"

// Real cloth colours; the table multiplies them by about 1.44 x 0.65.
static const float clothColors[genClothCount][3] = {
    {0.13f, 0.36f, 0.66f},  // 0 blue
    {0.05f, 0.45f, 0.22f},  // 1 green
    {0.62f, 0.10f, 0.11f},  // 2 red
    {0.40f, 0.08f, 0.14f},  // 3 burgundy
    {0.42f, 0.44f, 0.44f},  // 4 grey
    {0.05f, 0.26f, 0.50f},  // 5 tournament blue
};

// One octave of noise spanning the texture periodX x periodY times, centred
// on zero.
static float octave(int x, int y, int size, int periodX, int periodY, uint32_t seed)
{
    const float fx = static_cast<float>(x) * periodX / size;
    const float fy = static_cast<float>(y) * periodY / size;
    return genPeriodicNoise(fx, fy, periodX, periodY, seed) - 0.5f;
}

void genClothTexture(int index, int size, Image* out)
{
    if (index < 0 || index >= genClothCount)
        index = 1;
    const float* base = clothColors[index];
    out->width = size;
    out->height = size;
    out->rgba.assign(static_cast<size_t>(size) * size * 4, 255);
    const uint32_t seed = 0xC10F0000u + static_cast<uint32_t>(index);
    for (int y = 0; y < size; y++) {
        for (int x = 0; x < size; x++) {
            // A twill of four-pixel threads stepping one pixel a row, and a
            // faint fibre noise; low in contrast so it does not shimmer
            // when seen from afar without mipmaps.
            const int twill = ((x + y) & 3) < 2 ? 1 : -1;
            const int thread = (x & 1) ^ (y & 1) ? 1 : -1;
            const float shade = 0.018f * twill + 0.008f * thread +
                                0.012f * octave(x, y, size, 128, 128, seed + 37) +
                                0.006f * octave(x, y, size, 8, 8, seed);
            uint8_t* px = &out->rgba[(static_cast<size_t>(y) * size + x) * 4];
            for (int k = 0; k < 3; k++) {
                const float v = (base[k] * (1.0f + 2.0f * shade)) * 255.0f + 0.5f;
                px[k] = static_cast<uint8_t>(v < 0 ? 0 : v > 255 ? 255 : v);
            }
        }
    }
}

bool genCloths(const char* outDir)
{
    for (int i = 0; i < genClothCount; i++) {
        Image image;
        genClothTexture(i, 512, &image);
        char name[32];
        std::snprintf(name, sizeof name, "/tables/cloth%d.jpg", i);
        if (!genWriteJpeg((std::string(outDir) + name).c_str(), image, 90))
            return false;
    }
    return true;
}
