#include "simulation/simulation.h"

#include <cmath>

#include "simulation/balls.h"
#include "tabledata/tables.h"

static Vec3 frameDisplacement(const Ball& b, float frameSeconds)
{
    return Vec3{b.direction.x * b.speed * frameSeconds, b.direction.y * b.speed * frameSeconds,
                b.direction.z * b.speed * frameSeconds};
}

float timeOfImpact(const World* w, float frameSeconds, int j, int k)
{
    const Ball& a = w->balls[j];
    const Ball& b = w->balls[k];
    const float rest = restHeight();
    if (rest > a.position.y || rest > b.position.y) {
        return 0.0f;
    }
    const Vec3 vj = frameDisplacement(a, frameSeconds);
    const Vec3 vk = frameDisplacement(b, frameSeconds);
    const Vec3 rel{vj.x - vk.x, vj.y - vk.y, vj.z - vk.z};
    const float dx = b.position.x - a.position.x;
    const float dz = b.position.z - a.position.z;
    const float relLength = std::sqrt(rel.x * rel.x + rel.y * rel.y + rel.z * rel.z);
    const float d = std::sqrt(dx * dx + dz * dz);
    if (relLength < d - ballDiameter) {
        return 0.0f;
    }
    if (dx * rel.x + dz * rel.z <= 0.0f) {
        return 0.0f;
    }
    Vec3 n;
    vec3Normalize(&n, &rel);
    const float p = dx * n.x + dz * n.z;
    // Dead on line, rounding can make d*d - p*p a hair negative; as a NaN it
    // would read as a miss and let the ball run straight through.
    const float closest = d * d - p * p;
    const float e = closest > 0.0f ? std::sqrt(closest) : 0.0f;
    if (e > ballDiameter) {
        return 0.0f;
    }
    const float s = std::sqrt(ballDiameter * ballDiameter - e * e);
    const float c = p - s;
    if (relLength < c) {
        return 0.0f;
    }
    return c / relLength;
}

void resolveBallCollision(World* w, float frameSeconds, int j, int k)
{
    Ball& a = w->balls[j];
    Ball& b = w->balls[k];
    Vec3 n{a.position.x - b.position.x, 0.0f, a.position.z - b.position.z};
    vec3Normalize(&n, &n);
    const Vec3 va = frameDisplacement(a, frameSeconds);
    const Vec3 vb = frameDisplacement(b, frameSeconds);
    const float pa = n.x * va.x + n.y * va.y + n.z * va.z;
    const float pb = n.x * vb.x + n.y * vb.y + n.z * vb.z;
    const float p = ((pa - pb) + (pa - pb)) * 0.5f;
    const Vec3 na{va.x - p * n.x, va.y - p * n.y, va.z - p * n.z};
    const Vec3 nb{vb.x + p * n.x, vb.y + p * n.y, vb.z + p * n.z};
    vec3Normalize(&a.direction, &na);
    vec3Normalize(&b.direction, &nb);
    a.speed = vec3Length(&na) / frameSeconds;
    b.speed = vec3Length(&nb) / frameSeconds;
}

int ballsTouchAndApproach(const World* w, float frameSeconds, int j, int k)
{
    const Ball& a = w->balls[j];
    const Ball& b = w->balls[k];
    const float rest = restHeight();
    if (rest > a.position.y || rest > b.position.y) {
        return 0;
    }
    const float dx = b.position.x - a.position.x;
    const float dz = b.position.z - a.position.z;
    const float d = std::sqrt(dx * dx + dz * dz);
    const float hair = ballDiameter * touchTolerance;
    if (d > ballDiameter + hair || d < ballDiameter - hair) {
        return 0;
    }
    const Vec3 vj = frameDisplacement(a, frameSeconds);
    const Vec3 vk = frameDisplacement(b, frameSeconds);
    return dx * (vj.x - vk.x) + dz * (vj.z - vk.z) > 0.0f;
}
