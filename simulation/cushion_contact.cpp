#include <algorithm>
#include <cmath>

#include "simulation/full_physics.h"
#include "tabledata/tables.h"

namespace {

constexpr float touchShare = 1e-4f;  // of a radius: touching already

int chainPoints(const CushionChain& chain)
{
    return chain.pointCount < maxChainPoints ? chain.pointCount : maxChainPoints;
}

// Earliest fraction in [0, 1] at which the centre, moving from p0 by m,
// comes within a radius of point q; -1 when it does not.
float vertexFraction(const Vec3& p0, const Vec3& m, const Vec3& velocity, const Vec3& q)
{
    const Vec3 d{p0.x - q.x, 0.0f, p0.z - q.z};
    const float r2 = ballRadius * ballRadius;
    const float c = vec3Dot(d, d) - r2;
    if (c <= r2 * 2.0f * touchShare) {
        if (vec3Dot(d, d) < r2 * 0.25f) {
            return -1.0f;  // a centre this deep is past the corner, not on it
        }
        return vec3Dot(d, velocity) < 0.0f ? 0.0f : -1.0f;
    }
    const float b = vec3Dot(d, m);
    if (b >= 0.0f) {
        return -1.0f;
    }
    const float disc = b * b - vec3Dot(m, m) * c;
    if (disc < 0.0f) {
        return -1.0f;
    }
    const float f = c / (-b + std::sqrt(disc));
    return f <= 1.0f ? f : -1.0f;
}

// The segment from a to b as a line (its ends are vertices): the fraction
// at which the centre comes to a radius in front of it.
float lineFraction(const Vec3& p0, const Vec3& m, const Vec3& velocity, const Vec3& a,
                   const Vec3& b, Vec3* normal)
{
    const Vec3 s{b.x - a.x, 0.0f, b.z - a.z};
    const float length = vec3Norm(s);
    if (!(length > 0.0f)) {
        return -1.0f;
    }
    const Vec3 along = vec3Scale(s, 1.0f / length);
    const Vec3 out{-along.z, 0.0f, along.x};  // into the cushion
    const float g0 = vec3Dot(vec3Sub(p0, a), out) + ballRadius;  // 0 when touching
    const float rate = vec3Dot(m, out);
    float f;
    if (g0 >= -ballRadius * touchShare) {
        // Touching or a little into it (no deeper than the face itself).
        if (g0 > ballRadius || vec3Dot(velocity, out) <= 0.0f) {
            return -1.0f;
        }
        f = 0.0f;
    } else {
        if (rate <= 0.0f || g0 + rate < 0.0f) {
            return -1.0f;
        }
        f = -g0 / rate;
    }
    const float at = vec3Dot(vec3Sub(vec3Add(p0, vec3Scale(m, f)), a), along);
    if (at < 0.0f || at > length) {
        return -1.0f;
    }
    *normal = out;
    return f;
}

}  // namespace

void prepareCushions(CushionSet* set)
{
    set->chainCount = std::min(std::max(table.cushionChainCount, 0), maxCushionChains);
    for (int c = 0; c < set->chainCount; c++) {
        const CushionChain& chain = table.cushionChains[c];
        float* box = set->bounds[c];
        const int n = chainPoints(chain);
        if (n < 1) {
            box[0] = box[2] = INFINITY;
            box[1] = box[3] = -INFINITY;
            continue;
        }
        box[0] = box[1] = chain.points[0].x;
        box[2] = box[3] = chain.points[0].z;
        for (int j = 1; j < n; j++) {
            box[0] = std::min(box[0], chain.points[j].x);
            box[1] = std::max(box[1], chain.points[j].x);
            box[2] = std::min(box[2], chain.points[j].z);
            box[3] = std::max(box[3], chain.points[j].z);
        }
        box[0] -= ballRadius;
        box[1] += ballRadius;
        box[2] -= ballRadius;
        box[3] += ballRadius;
    }
}

float cushionContactFraction(const CushionSet* set, const Vec3& p0, const Vec3& p1,
                             const Vec3& velocity, Vec3* normal)
{
    const Vec3 m{p1.x - p0.x, 0.0f, p1.z - p0.z};
    const float x0 = std::min(p0.x, p1.x), x1 = std::max(p0.x, p1.x);
    const float z0 = std::min(p0.z, p1.z), z1 = std::max(p0.z, p1.z);
    float best = -1.0f;
    for (int c = 0; c < set->chainCount; c++) {
        const float* box = set->bounds[c];
        if (x1 < box[0] || x0 > box[1] || z1 < box[2] || z0 > box[3]) {
            continue;
        }
        const CushionChain& chain = table.cushionChains[c];
        const int n = chainPoints(chain);
        for (int j = 0; j < n; j++) {
            Vec3 candidate;
            if (j + 1 < n) {
                const float f = lineFraction(p0, m, velocity, chain.points[j], chain.points[j + 1],
                                             &candidate);
                if (f >= 0.0f && (best < 0.0f || f < best)) {
                    best = f;
                    *normal = candidate;
                }
            }
            if (n < 2) {
                continue;  // a lone point is no cushion
            }
            const Vec3& q = chain.points[j];
            const float f = vertexFraction(p0, m, velocity, q);
            if (f >= 0.0f && (best < 0.0f || f < best)) {
                const Vec3 at = vec3Add(p0, vec3Scale(m, f));
                const Vec3 toward{q.x - at.x, 0.0f, q.z - at.z};
                const float length = vec3Norm(toward);
                if (length > 0.0f) {
                    best = f;
                    *normal = vec3Scale(toward, 1.0f / length);
                }
            }
        }
    }
    return best;
}

// An impulse at the cushion's nose, above the ball's centre: restitution
// along the line from the centre to the nose, and friction against the
// slip of the ball's surface there, no more than stops that slip (two
// sevenths of it for a free ball). The cloth takes the impulse's vertical
// part. Side spin changes the slip, and so the rebound's angle and speed.
float resolveCushionContact(Ball* b, const Vec3& normal)
{
    const Vec3 v = ballVelocity(*b);
    const float into = vec3Dot(v, normal);
    if (!(into > 0.0f)) {
        return 0.0f;
    }
    const float rise = std::min(std::max(table.physics.cushionNose - 1.0f, -1.0f), 1.0f);
    const float across = std::sqrt(1.0f - rise * rise);
    const Vec3 toNose = Vec3{normal.x * across, rise, normal.z * across};
    const Vec3 r = vec3Scale(toNose, ballRadius);
    const Vec3 surface = vec3Add(v, vec3Cross(b->spin, r));
    const float closing = vec3Dot(surface, toNose);
    const float push = (1.0f + table.physics.cushionRestitution) * closing;
    const Vec3 slip = vec3Sub(surface, vec3Scale(toNose, closing));
    const float slipSpeed = vec3Norm(slip);
    Vec3 impulse = vec3Scale(toNose, -push);
    if (slipSpeed > 0.0f) {
        float size = table.physics.cushionFriction * push;
        if (size > slipSpeed * 2.0f / 7.0f) {
            size = slipSpeed * 2.0f / 7.0f;
        }
        impulse = vec3Sub(impulse, vec3Scale(slip, size / slipSpeed));
    }
    setBallVelocity(b, Vec3{v.x + impulse.x, 0.0f, v.z + impulse.z});
    b->spin = vec3Add(b->spin, vec3Scale(vec3Cross(toNose, impulse), 2.5f / ballRadius));
    settleMotion(b);
    return into;
}
