/*
 * Generates procedural RGBA textures from value noise. Each lattice holds random values on a grid
 * that wraps at its edges, is sampled with smoothed bilinear blending, and is stacked into octaves
 * whose sum gives fractal noise. One wood-grain function turns two such noises into a
 * light-to-dark value, and the wood, floor and wall textures all use it. Each public function
 * sizes its image with allocate and then writes every pixel through putPixel, with fixed seeds so
 * the same output comes from the same inputs.
 */
#include "tools/gen/tables_tex.h"

#include "tools/gen/gen_util.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace {

// Value noise on a pu x pv lattice that wraps, so the texture tiles.
struct Lattice {
    // Cells across one repeat of the texture in u and v; values holds pv rows of pu entries,
    // row-major.
    int pu, pv;
    std::vector<float> values;
};

// Octave o has 2^o times the cells of the first on each axis, as built by makeFbm.
struct Fbm {
    std::vector<Lattice> octaves;
};

}  // namespace

static Lattice makeLattice(int pu, int pv, uint32_t seed)
{
    Lattice l;
    l.pu = pu;
    l.pv = pv;
    // The lattice depends only on seed, because the generator is seeded from it and from nothing
    // else.
    GenRandom r{seed * 2654435761u + 12345u};
    l.values.resize((size_t)pu * pv);
    for (float& v : l.values) {
        v = genRandomUnit(&r);
    }
    return l;
}

// Smoothstep: 0 at 0, 1 at 1 and flat at both ends, so neighbouring cells join without creases;
// smooth(0.25) is 0.15625.
static float smooth(float t) { return t * t * (3.0f - 2.0f * t); }

// u, v in repeats of the texture; result 0..1.
static float latticeSample(const Lattice& l, float u, float v)
{
    float x = u * l.pu, y = v * l.pv;
    float fx = std::floor(x), fy = std::floor(y);
    float tx = smooth(x - fx), ty = smooth(y - fy);
    // C++ % keeps the sign of a negative coordinate, so adding the count and taking % again maps
    // into 0..count-1; fx = -1 with pu = 4 gives -1, then 3, then 3.
    int i0 = ((int)fx % l.pu + l.pu) % l.pu, j0 = ((int)fy % l.pv + l.pv) % l.pv;
    // The last column blends into the first, which is what closes the seam at u = 1.
    int i1 = (i0 + 1) % l.pu, j1 = (j0 + 1) % l.pv;
    float a = l.values[(size_t)j0 * l.pu + i0], b = l.values[(size_t)j0 * l.pu + i1];
    float c = l.values[(size_t)j1 * l.pu + i0], d = l.values[(size_t)j1 * l.pu + i1];
    // Blends along x on both rows, then between the rows along y.
    return (a + (b - a) * tx) * (1.0f - ty) + (c + (d - c) * tx) * ty;
}

static Fbm makeFbm(int pu, int pv, int octaves, uint32_t seed)
{
    Fbm f;
    for (int o = 0; o < octaves; ++o) {
        // With pu = 2, pv = 3 and 3 octaves, the lattices are 2x3, 4x6 and 8x12, each on its own
        // seed.
        f.octaves.push_back(makeLattice(pu << o, pv << o, seed + 977u * o));
    }
    return f;
}

// Roughly 0..1, centred on 0.5.
static float fbmSample(const Fbm& f, float u, float v)
{
    // Weights halve per octave and the sum is divided by their total (1.75 for three octaves), so
    // the result stays in the lattices' range.
    float sum = 0.0f, weight = 0.0f, w = 1.0f;
    for (const Lattice& l : f.octaves) {
        sum += w * latticeSample(l, u, v);
        weight += w;
        w *= 0.5f;
    }
    return sum / weight;
}

static void allocate(Image* out, int width, int height)
{
    out->width = width;
    out->height = height;
    // Every byte starts at 255, so alpha is opaque before any pixel is written.
    out->rgba.assign((size_t)width * height * 4, 255);
}

static void putPixel(Image* out, int x, int y, float r, float g, float b)
{
    // Four bytes per pixel, row-major; x and y must lie inside the image.
    uint8_t* p = &out->rgba[((size_t)y * out->width + x) * 4];
    // Each channel is clamped to 0..1 and rounded to the nearest byte, so 0.5 becomes 128.
    p[0] = (uint8_t)std::lround(std::clamp(r, 0.0f, 1.0f) * 255.0f);
    p[1] = (uint8_t)std::lround(std::clamp(g, 0.0f, 1.0f) * 255.0f);
    p[2] = (uint8_t)std::lround(std::clamp(b, 0.0f, 1.0f) * 255.0f);
    p[3] = 255;
}

static float mixf(float a, float b, float t) { return a + (b - a) * t; }

struct WoodStyle {
    float light[3];
    float dark[3];
    int rings;  // growth rings across the height, whole so the v seam closes
    uint32_t seed;
};

// rings sets how many grain rings fit in one repeat down v, and seed feeds both of that style's
// noises.
static const WoodStyle woodStyles[4] = {
    {{0.52f, 0.31f, 0.17f}, {0.30f, 0.16f, 0.08f}, 9, 11u},   // walnut
    {{0.56f, 0.24f, 0.13f}, {0.33f, 0.12f, 0.06f}, 11, 23u},  // cherry
    {{0.40f, 0.18f, 0.10f}, {0.20f, 0.08f, 0.04f}, 13, 37u},  // mahogany
    {{0.70f, 0.52f, 0.33f}, {0.48f, 0.32f, 0.18f}, 7, 41u},   // floor oak
};

// Wood value 0 (light) .. 1 (dark) at u, v (repeats), shared by the floor.
static float woodGrain(const Fbm& warp, const Fbm& streaks, int rings, float u, float v)
{
    // f counts rings down v, and the warp moves it by up to 0.6 of a ring either way; at v = 1 the
    // unwarped count is whole, so ring phase matches at both edges.
    float f = v * rings + (fbmSample(warp, u, v) - 0.5f) * 1.2f;
    float ring = f - std::floor(f);
    // Late wood: a soft dark band at the end of each ring.
    float band = smooth(std::clamp((ring - 0.55f) / 0.35f, 0.0f, 1.0f));
    float streak = fbmSample(streaks, u, v);
    // With band 0 and streak 0.5 this gives 0.15; a full late-wood band lifts it to 0.70.
    return std::clamp(0.55f * band + 0.6f * (streak - 0.5f) + 0.15f, 0.0f, 1.0f);
}

void tabWoodTexture(int style, int width, int height, Image* out)
{
    // A style outside 0..3 is clamped to the nearest one.
    const WoodStyle& s = woodStyles[std::clamp(style, 0, 3)];
    allocate(out, width, height);
    // Warp stretched along the grain; streaks fine across it.
    Fbm warp = makeFbm(2, 3, 3, s.seed);
    Fbm streaks = makeFbm(3, 48, 2, s.seed + 5u);
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            // x / width runs from 0 up to just under 1, so the image covers exactly one repeat of
            // the noise.
            float t = woodGrain(warp, streaks, s.rings, (float)x / width, (float)y / height);
            putPixel(out, x, y, mixf(s.light[0], s.dark[0], t), mixf(s.light[1], s.dark[1], t),
                     mixf(s.light[2], s.dark[2], t));
        }
    }
}

void tabLeatherTexture(int size, Image* out)
{
    allocate(out, size, size);
    Fbm broad = makeFbm(4, 4, 3, 71u);
    Fbm pebble = makeFbm(32, 32, 2, 73u);
    for (int y = 0; y < size; ++y) {
        for (int x = 0; x < size; ++x) {
            float u = (float)x / size, v = (float)y / size;
            // Brightness sits near 0.75 and is moved by broad mottling plus a fine pebble grain.
            float t = 0.75f + 0.35f * (fbmSample(broad, u, v) - 0.5f) +
                      0.3f * (fbmSample(pebble, u, v) - 0.5f);
            putPixel(out, x, y, 0.46f * t, 0.28f * t, 0.15f * t);
        }
    }
}

void tabPearlTexture(int size, Image* out)
{
    allocate(out, size, size);
    Fbm a = makeFbm(3, 3, 2, 91u);
    Fbm b = makeFbm(4, 4, 2, 93u);
    for (int y = 0; y < size; ++y) {
        for (int x = 0; x < size; ++x) {
            float u = (float)x / size, v = (float)y / size;
            // The three channels use the same hue with phases about a third of a turn apart, so
            // the tint drifts through colours as the noise changes.
            float hue = fbmSample(a, u, v) * 6.2831853f * 1.5f;
            float glow = 0.85f + 0.15f * fbmSample(b, u, v);
            putPixel(out, x, y, glow * (0.92f + 0.06f * std::cos(hue)),
                     glow * (0.92f + 0.06f * std::cos(hue + 2.1f)),
                     glow * (0.95f + 0.05f * std::cos(hue + 4.2f)));
        }
    }
}

void tabFloorTexture(int size, Image* out)
{
    const WoodStyle& s = woodStyles[3];
    allocate(out, size, size);
    const int boards = 16;
    // Integer division; rows left over when size is not a multiple of 16 fall into the last board
    // through the min below.
    const int boardPx = size / boards;
    Fbm warp = makeFbm(2, 12, 3, s.seed);
    Fbm streaks = makeFbm(3, 96, 2, s.seed + 5u);
    // Each board draws its joint offset, tint and grain shift from a fixed seed, so the layout is
    // the same on every run.
    GenRandom r{4242u};
    float joint[boards], tint[boards], shift[boards];
    for (int b = 0; b < boards; ++b) {
        joint[b] = genRandomUnit(&r);
        tint[b] = 0.85f + 0.25f * genRandomUnit(&r);
        shift[b] = genRandomUnit(&r);
    }
    for (int y = 0; y < size; ++y) {
        int b = std::min(y / boardPx, boards - 1);
        // Row 0 of each board is the dark gap between boards; rows 1 and boardPx - 1 are its
        // darker edges.
        int inBoard = y - b * boardPx;
        for (int x = 0; x < size; ++x) {
            float u = (float)x / size;
            // Two boards per row across the width; the joints wrap.
            float along = u * 2.0f + joint[b];
            float pos = along - std::floor(along);
            // along lies in 0..3, so piece numbers the planks crossed in this row, 0 to 2.
            int piece = (int)std::floor(along);
            // Offsets the grain per board and per plank so that neighbouring planks do not line
            // up.
            float v = (float)y / size + shift[b] * 0.37f + piece * 0.21f;
            float t = woodGrain(warp, streaks, s.rings * 2, u, v);
            float k = tint[b] * (piece % 2 ? 0.95f : 1.0f);
            // Gap on the first row of a board or the first 0.4 % of each plank; at size 1024 a
            // plank spans 512 pixels, so the joint is about 2 pixels wide.
            bool gap = inBoard == 0 || pos < 0.004f;
            if (gap) {
                k *= 0.35f;
            } else if (inBoard == 1 || inBoard == boardPx - 1) {
                k *= 0.8f;
            }
            putPixel(out, x, y, k * mixf(s.light[0], s.dark[0], t), k * mixf(s.light[1], s.dark[1], t),
                     k * mixf(s.light[2], s.dark[2], t));
        }
    }
}

void tabWallTexture(int width, int height, Image* out)
{
    allocate(out, width, height);
    const WoodStyle& w = woodStyles[2];
    Fbm warp = makeFbm(2, 3, 3, 301u);
    Fbm streaks = makeFbm(3, 48, 2, 303u);
    Fbm paper = makeFbm(8, 16, 2, 307u);
    // The strip spans 3 m of wall, and every height threshold below is in metres.
    const float wallHeight = 3.0f;
    for (int y = 0; y < height; ++y) {
        // Height above the floor of this row; row 0 is the ceiling.
        float h = wallHeight * (1.0f - (y + 0.5f) / height);
        for (int x = 0; x < width; ++x) {
            float u = (float)x / width;
            float r, g, b;
            // Grain is squeezed into 0.35..0.75 and the colour lifted by 1.3, giving a lighter
            // wood than tabWoodTexture.
            float grain = 0.35f + 0.4f * woodGrain(warp, streaks, w.rings, u, h / wallHeight);
            float wr = mixf(w.light[0], w.dark[0], grain) * 1.3f;
            float wg = mixf(w.light[1], w.dark[1], grain) * 1.3f;
            float wb = mixf(w.light[2], w.dark[2], grain) * 1.3f;
            if (h > 2.88f) {  // cornice
                float k = h > 2.95f ? 0.95f : 0.8f;
                r = 0.85f * k, g = 0.80f * k, b = 0.70f * k;
            } else if (h > 1.02f) {  // wallpaper: stripes with a soft pattern
                // The absolute sine has half the period of the sine, so this gives 24 bright bands
                // across the width.
                float stripe = std::fabs(std::sin(u * 6.2831853f * 12.0f));
                float n = fbmSample(paper, u, h / wallHeight);
                float k = 0.88f + 0.05f * stripe + 0.05f * (n - 0.5f);
                r = 0.45f * k, g = 0.52f * k, b = 0.40f * k;
            } else if (h > 0.96f) {  // dado rail
                float k = h > 0.99f ? 1.1f : 0.8f;
                r = wr * k, g = wg * k, b = wb * k;
            } else if (h > 0.14f) {  // panelling: two sunk panels per width
                float pu = u * 2.0f - std::floor(u * 2.0f);
                float du = std::min(pu, 1.0f - pu) * 0.75f;  // metres to the stile
                float dh = std::min(h - 0.14f, 0.96f - h);
                float d = std::min(du, dh);
                // d is the distance to the nearest panel edge: under 0.06 is the flat frame, 0.06
                // to 0.075 the shadowed groove (its first 0.005 highlighted), and beyond that the
                // sunk panel at 0.9.
                float k = d < 0.06f ? 1.0f : (d < 0.075f ? 0.7f : 0.9f);
                if (d >= 0.06f && d < 0.065f) {
                    k = 1.15f;
                }
                r = wr * k, g = wg * k, b = wb * k;
            } else {  // skirting
                // The top 2 cm of the skirting is lit and the rest is in shadow.
                float k = h > 0.12f ? 1.1f : 0.6f;
                r = 0.25f * k, g = 0.12f * k, b = 0.07f * k;
            }
            putPixel(out, x, y, r, g, b);
        }
    }
}

void tabCeilingTexture(int size, Image* out)
{
    allocate(out, size, size);
    Fbm n = makeFbm(8, 8, 3, 401u);
    const int tiles = 4;
    int tilePx = size / tiles;
    for (int y = 0; y < size; ++y) {
        for (int x = 0; x < size; ++x) {
            float k = 0.9f + 0.15f * (fbmSample(n, (float)x / size, (float)y / size) - 0.5f);
            // Lines fall on each tile's first row and column, so the line at x = 0 also serves as
            // the edge where the image repeats.
            if (x % tilePx == 0 || y % tilePx == 0) {
                k *= 0.7f;
            }
            putPixel(out, x, y, 0.92f * k, 0.90f * k, 0.84f * k);
        }
    }
}
