#include <cmath>

#include "opponent/levels.h"
#include "opponent/opponent.h"

StrokeNoise levelNoise(int level, float noiseScale)
{
    // Level 5 is the computational billiards tournaments' usual noise;
    // each level below widens it toward about 1 degree at level 1.
    static const StrokeNoise levels[maxAiLevel] = {
        {1.2f, 0.25f, 0.003f, 1.0f, 0},
        {0.75f, 0.2f, 0.002f, 0.7f, 3},
        {0.5f, 0.14f, 0.0015f, 0.4f, 5},
        {0.22f, 0.1f, 0.0009f, 0.2f, 6},
        {0.125f, 0.075f, 0.0005f, 0.1f, 12},
    };
    const int i = level < minAiLevel ? 0 : level > maxAiLevel ? maxAiLevel - 1 : level - 1;
    StrokeNoise n = levels[i];
    n.angle *= noiseScale;
    n.speed *= noiseScale;
    n.tip *= noiseScale;
    n.elevation *= noiseScale;
    if (noiseScale <= 0.0f) {
        n.samples = 0;
    }
    return n;
}

uint64_t nextRandom(AiRandom* r)
{
    // splitmix64
    uint64_t z = (r->state += 0x9e3779b97f4a7c15ull);
    z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9ull;
    z = (z ^ (z >> 27)) * 0x94d049bb133111ebull;
    return z ^ (z >> 31);
}

float gaussian(AiRandom* r)
{
    const double u1 = (static_cast<double>(nextRandom(r) >> 11) + 0.5) / 9007199254740992.0;
    const double u2 = static_cast<double>(nextRandom(r) >> 11) / 9007199254740992.0;
    return static_cast<float>(std::sqrt(-2.0 * std::log(u1)) * std::cos(6.283185307179586 * u2));
}

Stroke noisyStroke(const Stroke& s, const StrokeNoise& n, AiRandom* r)
{
    Stroke out = s;
    if (n.angle <= 0.0f && n.speed <= 0.0f && n.tip <= 0.0f && n.elevation <= 0.0f) {
        return out;
    }
    const float tipShare = n.tip / ballRadius;
    out.angle += n.angle * gaussian(r);
    out.speed = std::fmax(0.05f, out.speed + n.speed * gaussian(r));
    out.side += tipShare * gaussian(r);
    out.height += tipShare * gaussian(r);
    out.elevation = std::fmax(0.0f, out.elevation + n.elevation * gaussian(r));
    return out;
}

PlanBreadth levelBreadth(int level)
{
    static const PlanBreadth levels[maxAiLevel] = {
        {2, 1, 1, 0.8f}, {4, 2, 2, 0.5f}, {6, 3, 3, 0.35f}, {8, 3, 3, 0.3f}, {8, 3, 3, 0.3f},
    };
    const int i = level < minAiLevel ? 0 : level > maxAiLevel ? maxAiLevel - 1 : level - 1;
    return levels[i];
}
