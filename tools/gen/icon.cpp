// The application icon: a black eight ball on a patch of green cloth framed
// in wood, drawn analytically with 4x4 supersampling so every size is sharp.
#include <cmath>
#include <cstdio>
#include <string>
#include <system_error>
#include <filesystem>

#include "common/status.h"
#include "tabledata/content_files.h"
#include "tools/gen/gen.h"

namespace {

struct Rgba {
    float r, g, b, a;
};

Rgba mix(const Rgba& a, const Rgba& b, float t)
{
    return Rgba{a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t,
                a.a + (b.a - a.a) * t};
}

float clamp01(float v)
{
    return v < 0.0f ? 0.0f : v > 1.0f ? 1.0f : v;
}

// Signed distance to a square of half-size h with corner radius r, centred.
float roundedSquare(float x, float y, float h, float r)
{
    const float qx = std::fabs(x) - (h - r);
    const float qy = std::fabs(y) - (h - r);
    const float ox = qx > 0.0f ? qx : 0.0f;
    const float oy = qy > 0.0f ? qy : 0.0f;
    const float inside = qx > qy ? qx : qy;
    return std::sqrt(ox * ox + oy * oy) + (inside < 0.0f ? inside : 0.0f) - r;
}

// One sample in icon space: x, y from -0.5 to 0.5, y down.
Rgba sample(float x, float y)
{
    const Rgba clear{0, 0, 0, 0};
    const Rgba wood{0.42f, 0.22f, 0.09f, 1};
    const Rgba cloth{0.05f, 0.45f, 0.18f, 1};
    const float frame = roundedSquare(x, y, 0.47f, 0.12f);
    if (frame > 0.0f) {
        return clear;
    }
    if (roundedSquare(x, y, 0.40f, 0.07f) > 0.0f) {
        // Lit from the top left, like the ball.
        return mix(wood, Rgba{0.62f, 0.36f, 0.16f, 1}, clamp01(0.5f - (x + y)));
    }
    Rgba c = mix(cloth, Rgba{0.02f, 0.25f, 0.10f, 1}, clamp01(std::sqrt(x * x + y * y) * 1.4f));
    const float bx = -0.03f, by = -0.04f, radius = 0.27f;
    // Soft shadow down and to the right of the ball.
    const float sx = (x - bx - 0.07f) / 1.1f, sy = (y - by - 0.09f);
    const float shadow = clamp01(1.3f - std::sqrt(sx * sx + sy * sy) / radius);
    c = mix(c, Rgba{0, 0.08f, 0.03f, 1}, 0.7f * shadow);
    const float dx = (x - bx) / radius, dy = (y - by) / radius;
    const float d2 = dx * dx + dy * dy;
    if (d2 >= 1.0f) {
        return c;
    }
    const float nz = std::sqrt(1.0f - d2);
    // Light from the viewer's upper left.
    const float lx = -0.45f, ly = -0.55f, lz = 0.70f;
    const float diffuse = clamp01(dx * lx + dy * ly + nz * lz);
    Rgba ball{0.04f, 0.04f, 0.05f, 1};
    // The white disc with its 8, on the side facing the viewer.
    const float px = dx + 0.12f, py = dy + 0.10f;
    const float disc = std::sqrt(px * px + py * py);
    if (disc < 0.46f) {
        ball = Rgba{0.95f, 0.95f, 0.92f, 1};
        const float upper = std::sqrt(px * px + (py + 0.13f) * (py + 0.13f));
        const float lower = std::sqrt(px * px + (py - 0.15f) * (py - 0.15f));
        if (std::fabs(upper - 0.10f) < 0.045f || std::fabs(lower - 0.13f) < 0.05f) {
            ball = Rgba{0.05f, 0.05f, 0.05f, 1};
        }
    }
    const float light = 0.25f + 0.75f * diffuse;
    Rgba lit{ball.r * light, ball.g * light, ball.b * light, 1};
    // Mirror highlight of the light.
    const float rz = 2.0f * (dx * lx + dy * ly + nz * lz) * nz - lz;
    const float shine = std::pow(clamp01(rz), 40.0f);
    return mix(lit, Rgba{1, 1, 1, 1}, shine);
}

}  // namespace

void genIconImage(int size, Image* out)
{
    out->width = size;
    out->height = size;
    out->rgba.assign(static_cast<size_t>(size) * size * 4, 0);
    const int grid = 4;
    for (int py = 0; py < size; py++) {
        for (int px = 0; px < size; px++) {
            float r = 0, g = 0, b = 0, a = 0;
            for (int sy = 0; sy < grid; sy++) {
                for (int sx = 0; sx < grid; sx++) {
                    const float x = (px + (sx + 0.5f) / grid) / size - 0.5f;
                    const float y = (py + (sy + 0.5f) / grid) / size - 0.5f;
                    const Rgba s = sample(x, y);
                    // Premultiplied, so edges against clear do not darken.
                    r += s.r * s.a;
                    g += s.g * s.a;
                    b += s.b * s.a;
                    a += s.a;
                }
            }
            uint8_t* p = &out->rgba[(static_cast<size_t>(py) * size + px) * 4];
            const float n = static_cast<float>(grid * grid);
            const float alpha = a / n;
            const float un = a > 0.0f ? 1.0f / a : 0.0f;
            p[0] = static_cast<uint8_t>(std::lround(clamp01(r * un) * 255.0f));
            p[1] = static_cast<uint8_t>(std::lround(clamp01(g * un) * 255.0f));
            p[2] = static_cast<uint8_t>(std::lround(clamp01(b * un) * 255.0f));
            p[3] = static_cast<uint8_t>(std::lround(alpha * 255.0f));
        }
    }
}

bool genIcons(const char* outDir)
{
    for (int size : genIconSizes) {
        char dir[4200];
        std::snprintf(dir, sizeof dir, "%s/%dx%d/apps", outDir, size, size);
        std::error_code ec;
        std::filesystem::create_directories(dir, ec);
        if (ec) {
            reportError("%s: cannot create: %s", dir, ec.message().c_str());
            return false;
        }
        Image image;
        genIconImage(size, &image);
        const std::string path = std::string(dir) + "/baize.png";
        if (!genWritePng(path.c_str(), image)) {
            return false;
        }
    }
    return true;
}

bool genWindowIcon(const char* outDir)
{
    Image image;
    genIconImage(windowIconSize, &image);
    const std::string path = std::string(outDir) + "/" + windowIconFile;
    return genWritePng(path.c_str(), image);
}
