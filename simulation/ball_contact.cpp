#include <cmath>

#include "simulation/full_physics.h"
#include "tabledata/tables.h"

// Centres closer than a diameter by this share of its square count as
// touching: what rounding leaves after a resolved contact.
static constexpr float touchShare = 2e-4f;

float ballContactFraction(const Vec3& a0, const Vec3& a1, const Vec3& b0, const Vec3& b1,
                          const Vec3& va, const Vec3& vb)
{
    const Vec3 d0{b0.x - a0.x, 0.0f, b0.z - a0.z};
    const Vec3 d1{b1.x - a1.x, 0.0f, b1.z - a1.z};
    const Vec3 m = vec3Sub(d1, d0);
    const float reach = ballDiameter * ballDiameter;
    const float c = vec3Dot(d0, d0) - reach;
    if (c <= reach * touchShare) {
        // Touching already: a contact now if they close in.
        const Vec3 closing{vb.x - va.x, 0.0f, vb.z - va.z};
        return vec3Dot(d0, closing) < 0.0f ? 0.0f : -1.0f;
    }
    const float b = vec3Dot(d0, m);
    if (b >= 0.0f) {
        return -1.0f;
    }
    const float a = vec3Dot(m, m);
    const float disc = b * b - a * c;
    if (disc < 0.0f) {
        return -1.0f;
    }
    const float f = c / (-b + std::sqrt(disc));  // the smaller root, without cancellation
    return f <= 1.0f ? f : -1.0f;
}

// Equal balls. Along the line of centres: restitution. At the contact:
// friction against the whole slip, the vertical part that topspin or
// backspin gives included, so a rolling ball throws less than a stunned one
// (as measured). Friction falls with the slip speed and stops where the
// surfaces would stop slipping (a seventh of the slip for two free balls).
// The cloth takes the vertical part of the impulse: the balls keep to the
// table and only their spin feels it, which takes a little of a draw or
// follow shot's spin (and gives it to the object ball) but leaves the rest.
float resolveBallContact(World* w, int j, int k)
{
    Ball& a = w->balls[j];
    Ball& b = w->balls[k];
    Vec3 n{b.position.x - a.position.x, 0.0f, b.position.z - a.position.z};
    const float distance = vec3Norm(n);
    if (!(distance > 0.0f)) {
        return 0.0f;
    }
    n = vec3Scale(n, 1.0f / distance);
    const Vec3 va = ballVelocity(a);
    const Vec3 vb = ballVelocity(b);
    const float closing = vec3Dot(vec3Sub(va, vb), n);
    if (!(closing > 0.0f)) {
        return 0.0f;
    }
    const float normalImpulse = 0.5f * (1.0f + ballPhysics.restitution) * closing;

    const Vec3 slip = vec3Add(vec3Sub(va, vb), vec3Scale(vec3Cross(vec3Add(a.spin, b.spin), n),
                                                        ballRadius));
    const Vec3 tangential = vec3Sub(slip, vec3Scale(n, vec3Dot(slip, n)));
    const float slipSpeed = vec3Norm(tangential);
    Vec3 friction{0.0f, 0.0f, 0.0f};
    if (slipSpeed > 0.0f) {
        const float mu = ballPhysics.frictionMin +
                         ballPhysics.frictionAdd * std::exp(-ballPhysics.frictionDecay * slipSpeed);
        float size = mu * normalImpulse;
        if (size > slipSpeed / 7.0f) {
            size = slipSpeed / 7.0f;
        }
        friction = vec3Scale(tangential, -size / slipSpeed);
    }
    const Vec3 onA = vec3Sub(friction, vec3Scale(n, normalImpulse));
    setBallVelocity(&a, Vec3{va.x + onA.x, 0.0f, va.z + onA.z});
    setBallVelocity(&b, Vec3{vb.x - onA.x, 0.0f, vb.z - onA.z});
    const Vec3 turn = vec3Scale(vec3Cross(n, friction), 2.5f / ballRadius);
    a.spin = vec3Add(a.spin, turn);
    b.spin = vec3Add(b.spin, turn);
    settleMotion(&a);
    settleMotion(&b);
    return closing;
}
