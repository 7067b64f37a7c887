// Ball models 0 to 22: UV spheres with painted pool and snooker textures.
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <string>

#include "common/status.h"
#include "tools/gen/gen.h"
#include "tools/gen/gen_util.h"

namespace {

enum BallKind { kindCue, kindSolid, kindStripe, kindPlain };

struct BallLook {
    BallKind kind;
    float r, g, b;  // the ball's colour, 0..1
    int number;     // painted number, 0 for none
};

const double pi = 3.14159265358979323846;
const float ivory[3] = {0.96f, 0.95f, 0.91f};
const float ink[3] = {0.07f, 0.07f, 0.08f};

// Pool colours 1 to 7; 8 is black, 9 to 15 repeat these on a stripe.
const float poolColors[7][3] = {
    {0.98f, 0.76f, 0.06f},  // 1 yellow
    {0.06f, 0.20f, 0.66f},  // 2 blue
    {0.82f, 0.10f, 0.10f},  // 3 red
    {0.36f, 0.14f, 0.54f},  // 4 purple
    {0.96f, 0.42f, 0.06f},  // 5 orange
    {0.03f, 0.46f, 0.22f},  // 6 green
    {0.46f, 0.09f, 0.11f},  // 7 maroon
};

// Snooker colours for models 16 to 22: black, pink, blue, brown, green,
// yellow, red.
const float snookerColors[7][3] = {
    {0.05f, 0.05f, 0.06f}, {0.95f, 0.50f, 0.64f}, {0.07f, 0.24f, 0.72f}, {0.42f, 0.22f, 0.09f},
    {0.06f, 0.46f, 0.20f}, {0.97f, 0.80f, 0.08f}, {0.76f, 0.06f, 0.08f},
};

BallLook ballLook(int model)
{
    BallLook look = {kindPlain, ivory[0], ivory[1], ivory[2], 0};
    if (model == 0) {
        look.kind = kindCue;
    } else if (model <= 8) {
        look.kind = kindSolid;
        look.number = model;
        const float* c = model == 8 ? snookerColors[0] : poolColors[model - 1];
        look.r = c[0], look.g = c[1], look.b = c[2];
    } else if (model <= 15) {
        look.kind = kindStripe;
        look.number = model;
        const float* c = poolColors[model - 9];
        look.r = c[0], look.g = c[1], look.b = c[2];
    } else {
        const float* c = snookerColors[model - 16];
        look.r = c[0], look.g = c[1], look.b = c[2];
    }
    return look;
}

Vec3 sphereDirection(double u, double v)
{
    const double phi = 2 * pi * u, theta = pi * v;
    return Vec3{static_cast<float>(std::sin(theta) * std::cos(phi)), static_cast<float>(std::cos(theta)),
                static_cast<float>(std::sin(theta) * std::sin(phi))};
}

// A round mark on the equator at longitude phi, seen head-on: (x, y) are
// the point's coordinates in the tangent plane (x to the viewer's right,
// y up), valid when facing is positive.
struct SpotFrame {
    Vec3 centre, right;
};

SpotFrame spotAt(double phi)
{
    return SpotFrame{Vec3{static_cast<float>(std::cos(phi)), 0, static_cast<float>(std::sin(phi))},
                     Vec3{static_cast<float>(-std::sin(phi)), 0, static_cast<float>(std::cos(phi))}};
}

// Radius of the number circle and the cue ball's dots, in ball radii
// (projected on the tangent plane).
const float numberCircle = 0.40f;
const float cueDot = 0.07f;
// Half height of a stripe, in ball radii.
const float stripeHalf = 0.62f;

void shade(const BallLook& look, const GenTextBitmap* text, float textScale, const Vec3& p, float rgb[3])
{
    const float* base = &look.r;
    bool white = look.kind == kindCue || (look.kind == kindStripe && std::fabs(p.y) > stripeHalf);
    for (int k = 0; k < 3; k++)
        rgb[k] = white ? ivory[k] : base[k];
    if (look.kind == kindPlain)
        return;
    // Marks face -x and +x: a fresh rack shows them along the table.
    for (int side = 0; side < 2; side++) {
        const SpotFrame f = spotAt(pi * side);
        const float facing = p.x * f.centre.x + p.y * f.centre.y + p.z * f.centre.z;
        if (facing <= 0)
            continue;
        const float x = p.x * f.right.x + p.z * f.right.z;
        const float y = p.y;
        const float d2 = x * x + y * y;
        if (look.kind == kindCue) {
            if (d2 < cueDot * cueDot) {
                rgb[0] = 0.78f, rgb[1] = 0.10f, rgb[2] = 0.10f;
            }
            continue;
        }
        if (d2 >= numberCircle * numberCircle)
            continue;
        float cover = 0;
        if (text)
            cover = genSampleText(*text, text->width * 0.5f + x * textScale,
                                  text->height * 0.5f - y * textScale);
        for (int k = 0; k < 3; k++)
            rgb[k] = ivory[k] + (ink[k] - ivory[k]) * cover;
    }
}

uint8_t toByte(float c)
{
    const float v = c * 255.0f + 0.5f;
    return static_cast<uint8_t>(v < 0 ? 0 : v > 255 ? 255 : v);
}

}  // namespace

bool genBallTexture(int model, int width, int height, Image* out)
{
    if (model < 0 || model >= genBallModelCount || width < 8 || height < 4)
        return false;
    const BallLook look = ballLook(model);
    GenTextBitmap text;
    bool haveText = false;
    float textScale = 1;
    if (look.number > 0) {
        char digits[12];
        std::snprintf(digits, sizeof digits, "%d", look.number);
        if (!genRenderText(digits, 96, &text))
            return false;
        haveText = true;
        // Fit the number inside its circle: one digit by height, two by width.
        const float fitH = text.height / (numberCircle * 1.25f);
        const float fitW = text.width / (numberCircle * 1.45f);
        textScale = fitH > fitW ? fitH : fitW;
    }
    out->width = width;
    out->height = height;
    out->rgba.assign(static_cast<size_t>(width) * height * 4, 255);
    // Supersamples per axis: smooth edges without blur; a plain ball needs none.
    const int ss = look.kind == kindPlain ? 1 : 2;
    for (int y = 0; y < height; y++) {
        for (int x = 0; x < width; x++) {
            float sum[3] = {0, 0, 0};
            for (int sy = 0; sy < ss; sy++)
                for (int sx = 0; sx < ss; sx++) {
                    const double u = (x + (sx + 0.5) / ss) / width;
                    const double v = (y + (sy + 0.5) / ss) / height;
                    float rgb[3];
                    shade(look, haveText ? &text : nullptr, textScale, sphereDirection(u, v), rgb);
                    for (int k = 0; k < 3; k++)
                        sum[k] += rgb[k];
                }
            uint8_t* px = &out->rgba[(static_cast<size_t>(y) * width + x) * 4];
            for (int k = 0; k < 3; k++)
                px[k] = toByte(sum[k] / (ss * ss));
        }
    }
    return true;
}

void genBallMesh(GenMesh* mesh, float radius, int segments, int rings, const GenMaterial& material)
{
    const int m = genAddMaterial(mesh, material);
    const uint32_t base = static_cast<uint32_t>(mesh->vertices.size());
    for (int i = 0; i <= rings; i++) {
        for (int j = 0; j <= segments; j++) {
            double u = static_cast<double>(j) / segments;
            const double v = static_cast<double>(i) / rings;
            const Vec3 n = sphereDirection(u, v);
            // A pole vertex serves one triangle: give it that triangle's
            // middle u so the texture does not twist there.
            if (i == 0 || i == rings)
                u = (j + 0.5) / segments;
            GenVertex vertex;
            vertex.position = Vec3{n.x * radius, n.y * radius, n.z * radius};
            vertex.normal = n;
            vertex.u = static_cast<float>(u);
            vertex.v = static_cast<float>(v);
            genAddVertex(mesh, vertex);
        }
    }
    const uint32_t row = static_cast<uint32_t>(segments + 1);
    for (int i = 0; i < rings; i++) {
        for (int j = 0; j < segments; j++) {
            // Longitude grows to the right seen from outside, so this order is
            // clockwise from the front.
            const uint32_t a = base + i * row + j, b = a + 1;
            const uint32_t d = a + row, c = d + 1;
            if (i == 0)
                genAddTriangle(mesh, m, a, c, d);
            else if (i == rings - 1)
                genAddTriangle(mesh, m, a, b, d);
            else
                genAddQuad(mesh, m, a, b, c, d);
        }
    }
}

bool genReadBallDiameter(const char* dataDir, float* diameter)
{
    const std::string path = std::string(dataDir) + "/balls/balls.txt";
    FILE* f = std::fopen(path.c_str(), "r");
    if (!f) {
        reportError("%s: cannot open: %s", path.c_str(), std::strerror(errno));
        return false;
    }
    float d = 0;
    const int got = std::fscanf(f, "%f", &d);
    std::fclose(f);
    if (got != 1 || !std::isfinite(d) || d <= 0.001f || d > 1.0f) {
        reportError("%s:1: expected the ball diameter (a number between 0.001 and 1)", path.c_str());
        return false;
    }
    *diameter = d;
    return true;
}

bool genBalls(const char* outDir)
{
    float diameter;
    if (!genReadBallDiameter(outDir, &diameter))
        return false;
    for (int model = 0; model < genBallModelCount; model++) {
        char name[32];
        std::snprintf(name, sizeof name, "%dball.png", model);
        Image image;
        if (!genBallTexture(model, 512, 256, &image))
            return false;
        const std::string dir = std::string(outDir) + "/balls/";
        if (!genWritePng((dir + name).c_str(), image))
            return false;
        GenMaterial material = {0.68f, 0.68f, 0.68f, 1.0f, 60.0f, {0.7f, 0.7f, 0.7f}, {0, 0, 0}, name};
        GenMesh mesh;
        genBallMesh(&mesh, diameter * 0.5f, 24, 16, material);
        char modelName[32];
        modelPath(modelName, sizeof modelName, modelBall, model);
        if (!genWriteXFile((std::string(outDir) + "/" + modelName).c_str(), mesh))
            return false;
    }
    return true;
}
