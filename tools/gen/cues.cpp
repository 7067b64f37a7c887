// Three cues: turned along -z from the tip at the origin, one texture each
// with v running from the tip (top row) to the butt.
#include <cmath>
#include <cstdio>
#include <string>

#include "tools/gen/gen.h"
#include "tools/gen/gen_util.h"

namespace {

const float cueLength = 1.45f;
const int cueSides = 24;
const int textureWidth = 128;
const int textureHeight = 1024;

// Where each part ends, in metres from the tip.
const float tipEnd = 0.012f;
const float ferruleEnd = 0.037f;
const float jointStart = 0.72f;
const float jointEnd = 0.745f;
const float forearmEnd = 1.05f;
const float wrapStart = 1.06f;
const float wrapEnd = 1.30f;
const float sleeveStart = 1.31f;
const float capStart = 1.44f;

struct Ring {
    float s;  // distance from the tip
    float r;
};

// The turned profile, tip to butt; equal s twice makes a step.
void cueProfile(int cue, std::vector<Ring>* rings)
{
    // The snooker cue is a touch slimmer at the tip and fuller at the butt.
    const float tip = cue == 1 ? 0.0050f : 0.0060f;
    const float butt = cue == 1 ? 0.0152f : 0.0148f;
    const Ring head[] = {
        {0, 0}, {0.0005f, tip * 0.55f}, {0.0015f, tip * 0.88f}, {0.003f, tip}, {tipEnd, tip},
        {tipEnd, tip + 0.0002f}, {ferruleEnd, tip + 0.0003f},
    };
    rings->assign(head, head + sizeof head / sizeof head[0]);
    // Shaft: slow at first (the pro taper), then opening to the joint.
    const float shaftTop = tip + 0.0003f, shaftBottom = cue == 1 ? 0.0100f : 0.0098f;
    for (int k = 1; k <= 10; k++) {
        const float t = static_cast<float>(k) / 10;
        const float shape = t < 0.35f ? 0.25f * t / 0.35f : 0.25f + 0.75f * (t - 0.35f) / 0.65f;
        rings->push_back(Ring{ferruleEnd + (jointStart - ferruleEnd) * t,
                              shaftTop + (shaftBottom - shaftTop) * shape});
    }
    const float collar = shaftBottom + (cue == 1 ? 0.0003f : 0.0007f);
    const Ring body[] = {
        {jointStart, collar},        {jointEnd, collar},          {jointEnd, shaftBottom + 0.0004f},
        {forearmEnd, 0.0122f},       {forearmEnd, 0.0124f},       {wrapStart, 0.0125f},
        {wrapStart, 0.0124f},        {wrapEnd, 0.0133f},          {wrapEnd, 0.0135f},
        {sleeveStart, 0.0136f},      {capStart, butt},            {capStart, butt + 0.0002f},
        {cueLength - 0.003f, butt + 0.0002f}, {cueLength, butt - 0.002f}, {cueLength, 0},
    };
    rings->insert(rings->end(), body, body + sizeof body / sizeof body[0]);
}

struct Rgb {
    float r, g, b;
};

Rgb mix(Rgb a, Rgb b, float t)
{
    return Rgb{a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t};
}

Rgb scale(Rgb a, float k)
{
    return Rgb{a.r * k, a.g * k, a.b * k};
}

const Rgb chalkBlue = {0.22f, 0.42f, 0.70f};
const Rgb ivoryWhite = {0.93f, 0.91f, 0.85f};
const Rgb maple = {0.87f, 0.74f, 0.52f};
const Rgb ash = {0.84f, 0.72f, 0.50f};
const Rgb ebony = {0.09f, 0.07f, 0.06f};
const Rgb rosewood = {0.36f, 0.15f, 0.09f};
const Rgb brass = {0.78f, 0.62f, 0.28f};
const Rgb black = {0.06f, 0.06f, 0.06f};
const Rgb red = {0.62f, 0.06f, 0.08f};
const Rgb silver = {0.75f, 0.76f, 0.78f};

struct CueStyle {
    Rgb shaft;
    float grain;     // strength of the wood grain on the shaft
    Rgb joint;
    Rgb forearm;
    Rgb points;
    Rgb veneer;      // line around each point
    float pointTip;  // where the points start, metres from the tip
    int pointCount;
    bool linen;      // Irish linen wrap, else the wrap is `wrap`
    Rgb wrap;
    Rgb trim;        // rings either side of the wrap
    Rgb sleeve;
    Rgb inlay;       // diamonds on the butt sleeve
};

CueStyle cueStyle(int cue)
{
    switch (cue) {
    case 1:  // snooker: ash shaft, ebony splice reaching up the butt, no wrap
        return CueStyle{ash, 0.16f, brass, ash, ebony, rosewood, 0.80f, 4, false, ebony, brass, ebony, brass};
    case 2:  // modern: red forearm, black points and leather wrap
        return CueStyle{maple, 0.06f, black, red, black, silver, 0.83f, 6, false, {0.10f, 0.09f, 0.09f},
                        silver, black, red};
    default:  // classic: maple with ebony points, linen wrap, ebony sleeve
        return CueStyle{maple, 0.08f, ebony, maple, ebony, ivoryWhite, 0.82f, 4, true, black, ivoryWhite,
                        ebony, ivoryWhite};
    }
}

// Long grain along the cue: varies fast around it, slowly along it.
float woodGrain(float u, float s, uint32_t seed)
{
    const float n = genPeriodicNoise(u * 24, s * 6, 24, 64, seed);
    const float ring = 0.5f + 0.5f * std::sin(6.2831853f * (u * 9 + 2.5f * n));
    return ring * 0.7f + 0.3f * genPeriodicNoise(u * 64, s * 40, 64, 512, seed + 1);
}

Rgb cueColor(const CueStyle& st, int cue, float u, float s)
{
    const uint32_t seed = 0xC0E00000u + static_cast<uint32_t>(cue) * 16;
    if (s < tipEnd) {
        const float speck = genPeriodicNoise(u * 32, s * 2000, 32, 64, seed + 2) - 0.5f;
        return scale(chalkBlue, 1.0f + 0.3f * speck);
    }
    if (s < ferruleEnd)
        return ivoryWhite;
    if (s < jointStart) {
        const float g = woodGrain(u, s, seed + 3);
        return scale(st.shaft, 1.0f - st.grain * g);
    }
    if (s < jointEnd) {
        // A collar with two thin rings.
        const float t = (s - jointStart) / (jointEnd - jointStart);
        return (t > 0.15f && t < 0.25f) || (t > 0.75f && t < 0.85f) ? st.trim : st.joint;
    }
    if (s < forearmEnd) {
        const float woodShade = 1.0f - 0.10f * woodGrain(u, s, seed + 5);
        Rgb c = scale(st.forearm, woodShade);
        // Points: wedges narrowing towards the tip, edged with a veneer.
        for (int k = 0; k < st.pointCount; k++) {
            float du = u - (k + 0.5f) / st.pointCount;
            du -= std::floor(du + 0.5f);
            const float along = (s - st.pointTip) / (forearmEnd - st.pointTip);
            if (along <= 0)
                continue;
            const float half = 0.55f / st.pointCount * along;
            const float edge = half - std::fabs(du);
            if (edge > 0.012f)
                c = scale(st.points, 1.0f - 0.08f * woodGrain(u, s, seed + 7));
            else if (edge > 0)
                c = st.veneer;
        }
        return c;
    }
    if (s < wrapStart || (s >= wrapEnd && s < sleeveStart))
        return st.trim;
    if (s < wrapEnd) {
        if (!st.linen && cue == 1) {
            // The snooker butt carries on in ebony with a faint figure.
            return scale(st.sleeve, 1.0f + 0.6f * (woodGrain(u, s, seed + 9) - 0.5f));
        }
        if (st.linen) {
            // Speckled black and white threads crossing at an angle.
            const float thread = std::fabs(std::sin(6.2831853f * (u * 40 + s * 260)));
            const float fleck = genPeriodicNoise(u * 128, s * 720, 128, 1024, seed + 11);
            return mix(black, Rgb{0.82f, 0.82f, 0.80f}, fleck > 0.62f ? 0.75f : 0.12f + 0.2f * thread);
        }
        // Leather: dark with a fine pebble.
        return scale(st.wrap, 1.0f + 0.8f * (genPeriodicNoise(u * 96, s * 700, 96, 1024, seed + 13) - 0.5f));
    }
    if (s < capStart) {
        Rgb c = st.sleeve;
        // Four diamond inlays around the middle of the sleeve.
        const float mid = (sleeveStart + capStart) * 0.5f;
        for (int k = 0; k < 4; k++) {
            float du = u - (k + 0.5f) / 4;
            du -= std::floor(du + 0.5f);
            if (std::fabs(du) / 0.035f + std::fabs(s - mid) / 0.03f < 1)
                c = st.inlay;
        }
        return c;
    }
    return black;
}

}  // namespace

void genCueTexture(int cue, Image* out)
{
    const CueStyle st = cueStyle(cue);
    out->width = textureWidth;
    out->height = textureHeight;
    out->rgba.assign(static_cast<size_t>(textureWidth) * textureHeight * 4, 255);
    for (int y = 0; y < textureHeight; y++) {
        for (int x = 0; x < textureWidth; x++) {
            // 2 x 2 samples per texel to soften the point edges.
            Rgb sum = {0, 0, 0};
            for (int k = 0; k < 4; k++) {
                const float u = (x + 0.25f + 0.5f * (k & 1)) / textureWidth;
                const float s = (y + 0.25f + 0.5f * (k >> 1)) / textureHeight * cueLength;
                const Rgb c = cueColor(st, cue, u, s);
                sum = Rgb{sum.r + c.r, sum.g + c.g, sum.b + c.b};
            }
            uint8_t* px = &out->rgba[(static_cast<size_t>(y) * textureWidth + x) * 4];
            const float rgb[3] = {sum.r / 4, sum.g / 4, sum.b / 4};
            for (int k = 0; k < 3; k++) {
                const float v = rgb[k] * 255.0f + 0.5f;
                px[k] = static_cast<uint8_t>(v < 0 ? 0 : v > 255 ? 255 : v);
            }
        }
    }
}

void genCueMesh(int cue, GenMesh* mesh)
{
    char texture[32];
    std::snprintf(texture, sizeof texture, "cue%d.jpg", cue);
    GenMaterial material = {0.72f, 0.72f, 0.72f, 1.0f, 30.0f, {0.3f, 0.3f, 0.3f}, {0, 0, 0}, texture};
    const int m = genAddMaterial(mesh, material);
    std::vector<Ring> rings;
    cueProfile(cue, &rings);
    std::vector<float> zs(rings.size()), radii(rings.size());
    for (size_t k = 0; k < rings.size(); k++) {
        zs[k] = -rings[k].s;
        radii[k] = rings[k].r;
    }
    genAddLathe(mesh, m, zs.data(), radii.data(), static_cast<int>(rings.size()), cueSides, 0.0f, 1.0f);
}

bool genCues(const char* outDir)
{
    for (int cue = 0; cue < genCueCount; cue++) {
        const std::string dir = std::string(outDir) + "/cues/";
        char name[32];
        std::snprintf(name, sizeof name, "cue%d.jpg", cue);
        Image image;
        genCueTexture(cue, &image);
        if (!genWriteJpeg((dir + name).c_str(), image, 92))
            return false;
        GenMesh mesh;
        genCueMesh(cue, &mesh);
        modelPath(name, sizeof name, modelCue, cue);
        if (!genWriteXFile((std::string(outDir) + "/" + name).c_str(), mesh))
            return false;
    }
    return true;
}
