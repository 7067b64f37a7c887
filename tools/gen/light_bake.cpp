#include "tools/gen/light_bake.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <utility>

// What the game's device gives every lit vertex: the ambient level 0x70 on
// the material's own colour, and a white point light 5 units over the middle
// with no fall-off.
static const float deviceAmbient = 112.0f / 255.0f;
static const Vec3 deviceLight = {0.0f, 5.0f, 0.0f};

static float dot3(const Vec3& a, const Vec3& b)
{
    return a.x * b.x + a.y * b.y + a.z * b.z;
}

static Vec3 unit(const Vec3& v)
{
    const float length = std::sqrt(dot3(v, v));
    return length > 0.0f ? Vec3{v.x / length, v.y / length, v.z / length} : Vec3{0, 1, 0};
}

GenLamp genTableLamp(float halfX, float clothY)
{
    GenLamp lamp{};
    lamp.bulbCount = 3;
    lamp.height = 1.2f;
    // The bulbs spread with the table so the long tables light to their ends.
    const float spread = std::max(0.5f, halfX * 0.6f);
    for (int i = 0; i < 3; i++) {
        lamp.bulbs[i] = Vec3{spread * static_cast<float>(i - 1), clothY + lamp.height, 0.0f};
    }
    lamp.strength = 0.62f;
    lamp.shadeCos = 0.35f;
    lamp.floorY = clothY - 0.004f;
    lamp.tint[0] = 1.0f;
    lamp.tint[1] = 0.94f;
    lamp.tint[2] = 0.80f;
    return lamp;
}

float genLampLight(const GenLamp& lamp, const Vec3& p, const Vec3& n)
{
    float sum = 0.0f;
    for (int i = 0; i < lamp.bulbCount; i++) {
        const Vec3 d{lamp.bulbs[i].x - p.x, lamp.bulbs[i].y - p.y, lamp.bulbs[i].z - p.z};
        const float r2 = dot3(d, d);
        if (!(r2 > 1e-6f)) {
            continue;
        }
        const Vec3 l = unit(d);
        // The shade's rim: full light well inside it, none past it.
        const float down = l.y;
        const float shade = std::clamp((down - lamp.shadeCos) / 0.25f, 0.0f, 1.0f);
        sum += std::max(dot3(n, l), 0.0f) * shade * lamp.height * lamp.height / r2;
    }
    // A pocket's liner darkens towards the drop.
    const float depth = lamp.floorY - p.y;
    const float dark = depth > 0.0f ? std::clamp(1.0f - depth / 0.08f, 0.1f, 1.0f) : 1.0f;
    return lamp.strength * sum * dark;
}

float genLampSheen(const GenLamp& lamp, const Vec3& p, const Vec3& n, float power)
{
    float best = 0.0f;
    for (int i = 0; i < lamp.bulbCount; i++) {
        const Vec3 l = unit(Vec3{lamp.bulbs[i].x - p.x, lamp.bulbs[i].y - p.y, lamp.bulbs[i].z - p.z});
        // Half way between the light and straight up: what a player bent
        // over the table sees on the wood beside it.
        const Vec3 h = unit(Vec3{l.x, l.y + 1.0f, l.z});
        best = std::max(best, std::pow(std::max(dot3(n, h), 0.0f), power));
    }
    return best;
}

// The diffuse colour that, lit by the device's point light, gives the lamp's
// share: the device's light is all but straight down, so its cosine is
// divided out; faces it barely reaches saturate instead.
static Color4 bakedColor(const GenLamp& lamp, const GenMaterial& m, const Vec3& p, const Vec3& n)
{
    const float device =
        std::max(dot3(n, unit(Vec3{deviceLight.x - p.x, deviceLight.y - p.y, deviceLight.z - p.z})),
                 0.05f);
    const float light = genLampLight(lamp, p, n) / device;
    const float base[3] = {m.r, m.g, m.b};
    float c[3];
    for (int k = 0; k < 3; k++) {
        c[k] = std::clamp(base[k] * light * lamp.tint[k], 0.0f, 1.0f);
    }
    return Color4{c[0], c[1], c[2], m.a};
}

void genBakeLamp(GenMesh* mesh, const GenLamp& lamp, const std::vector<bool>& bake)
{
    const uint32_t none = 0xffffffffu;
    std::vector<uint32_t> owner(mesh->vertices.size(), none);
    std::map<std::pair<uint32_t, uint32_t>, uint32_t> copies;  // (vertex, material) -> copy
    for (size_t t = 0; t < mesh->faceMaterials.size(); t++) {
        const uint32_t material = mesh->faceMaterials[t];
        for (int k = 0; k < 3; k++) {
            uint32_t& index = mesh->indices[t * 3 + k];
            if (owner[index] == none) {
                owner[index] = material;
            } else if (owner[index] != material) {
                // Another material's vertex: this material gets its own copy.
                const auto key = std::make_pair(index, material);
                auto found = copies.find(key);
                if (found == copies.end()) {
                    mesh->vertices.push_back(mesh->vertices[index]);
                    owner.push_back(material);
                    found = copies.emplace(key, static_cast<uint32_t>(mesh->vertices.size() - 1))
                                .first;
                }
                index = found->second;
            }
        }
    }
    mesh->colors.resize(mesh->vertices.size());
    for (size_t i = 0; i < mesh->vertices.size(); i++) {
        const GenMaterial& m = mesh->materials[owner[i] == none ? 0 : owner[i]];
        const GenVertex& v = mesh->vertices[i];
        const bool baked = owner[i] != none && owner[i] < bake.size() && bake[owner[i]];
        mesh->colors[i] = baked ? bakedColor(lamp, m, v.position, unit(v.normal))
                                : Color4{m.r, m.g, m.b, m.a};
    }
}
