#include "simulation/simulation.h"

#include <algorithm>
#include <cmath>

#include "simulation/balls.h"
#include "tabledata/tables.h"

static void collideWithSegment(World* w, float frameSeconds, int k, const Vec3& a, const Vec3& b,
                               StepEvents* events)
{
    Ball& ball = w->balls[k];
    const Vec3 p = ball.position;
    const Vec3 s{b.x - a.x, 0.0f, b.z - a.z};
    // The square roots are rounded but never reorder: a square not below
    // the length's square gives a root not below the length, so most
    // segments are passed over before any root is taken.
    const float lengthSquared = s.x * s.x + s.z * s.z;
    const float d1Squared = (p.x - a.x) * (p.x - a.x) + (p.z - a.z) * (p.z - a.z);
    const float d2Squared = (p.x - b.x) * (p.x - b.x) + (p.z - b.z) * (p.z - b.z);
    if (!(d1Squared < lengthSquared) || !(d2Squared < lengthSquared)) {
        return;
    }
    const float length = std::sqrt(lengthSquared);
    const float d1 = std::sqrt(d1Squared);
    const float d2 = std::sqrt(d2Squared);
    if (!(d1 < length) || !(d2 < length)) {
        return;
    }
    // Distance from the segment's line. The cross product gives the same
    // value as d1 * sin(acos(cos phi)) without its trouble: near the line
    // the arc cosine loses most digits (h off by 1e-4 of a radius on a
    // cushion a metre long) and a centre exactly on A divides by zero.
    const float h = std::fabs(s.x * (p.z - a.z) - s.z * (p.x - a.x)) / length;
    if (!(h < ballRadius)) {
        return;
    }
    advanceBall(&ball, frameSeconds, -1.0f);
    advanceBall(&ball, frameSeconds, h / ballRadius);
    addStepEvent(events, stepBounce, k, k);

    Vec3 unit;
    vec3Normalize(&unit, &s);
    const Vec3 n{-unit.z, 0.0f, unit.x};
    const Vec3 d = ball.direction;
    const float q = n.x * d.x + n.z * d.z;
    if (q > 0.0f) {
        const float alpha = static_cast<float>(arcCosClamped(q));
        const float theta = 3.1415927f - 2.0f * alpha;
        const float sigma = n.x * d.z - n.z * d.x;
        Mat4 m;
        matRotationY(&m, sigma < 0.0f ? theta : -theta);
        vec3TransformCoord(&ball.direction, &ball.direction, &m);
        ball.direction.y = 0.0f;
    }
    advanceBall(&ball, frameSeconds, 1.0f - h / ballRadius);
}

// A segment acts only on a centre within ballRadius of it, so a ball well
// clear of a chain's bounds skips all of its segments at once. A NaN in
// the bounds or the position never counts as clear.
static bool clearOfChain(const CushionChain& chain, int pointCount, const Vec3& p)
{
    float x0 = chain.points[0].x, x1 = x0, z0 = chain.points[0].z, z1 = z0;
    for (int j = 1; j < pointCount; j++) {
        x0 = std::min(x0, chain.points[j].x);
        x1 = std::max(x1, chain.points[j].x);
        z0 = std::min(z0, chain.points[j].z);
        z1 = std::max(z1, chain.points[j].z);
    }
    const float m = 1.5f * ballRadius;
    return p.x < x0 - m || p.x > x1 + m || p.z < z0 - m || p.z > z1 + m;
}

void collideWithCushions(World* w, float frameSeconds, int k, StepEvents* events)
{
    const int chainCount = table.cushionChainCount < maxCushionChains ? table.cushionChainCount
                                                                      : maxCushionChains;
    for (int c = 0; c < chainCount; c++) {
        const CushionChain& chain = table.cushionChains[c];
        const int pointCount = chain.pointCount < maxChainPoints ? chain.pointCount : maxChainPoints;
        if (pointCount < 2 || clearOfChain(chain, pointCount, w->balls[k].position)) {
            continue;
        }
        for (int j = 0; j + 1 < pointCount; j++) {
            collideWithSegment(w, frameSeconds, k, chain.points[j], chain.points[j + 1], events);
        }
    }
}
