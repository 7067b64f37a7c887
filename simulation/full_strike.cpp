#include <cmath>

#include "simulation/full_physics.h"
#include "tabledata/tables.h"

namespace {

// Tip offsets past this share of the radius slip off the ball.
constexpr float miscueLimit = 0.5f;
// What a slipping tip still passes on of the stroke.
constexpr float miscueShare = 0.25f;
// The stroke's count per unit of cue speed, as the classic stroke has it.
constexpr float countsPerSpeed = 7.0f;

}  // namespace

// The point-impact model: the cue, of mass M, meets the ball at the tip
// offsets a (side) and b (height), in radii, along its own axis tilted down by
// the elevation. The ball takes the impulse's horizontal part; the cloth takes
// the rest. Squirt turns the path away from the side hit by the angle the
// cue's end mass gives.
void fullStrike(World* w, const StepInput* input, FullContext* ctx)
{
    Ball& cue = w->balls[0];
    Vec3 aim{-w->cueTipOffset.x, 0.0f, -w->cueTipOffset.z};
    const float aimLength = vec3Norm(aim);
    float a = input->tipSide;
    float b = input->tipHeight;
    const float offset = std::sqrt(a * a + b * b);
    const bool miscue = offset > miscueLimit;
    float cueSpeed = input->strokeSpeed / countsPerSpeed;
    if (miscue) {
        a *= miscueLimit / offset;
        b *= miscueLimit / offset;
        cueSpeed *= miscueShare;
    }
    addImpactEvent(ctx->events, miscue ? stepMiscue : stepStrike, 0, 0, cueSpeed);
    if (!(aimLength > 0.0f) || !cue.inPlay || cue.falling) {
        // No direction to strike along: the cue ball stays where it is.
        logShotEvent(ctx->log, w, ctx->time, miscue ? shotMiscue : shotStrike, 0, -1, cueSpeed);
        return;
    }
    const Vec3 d = vec3Scale(aim, 1.0f / aimLength);
    const Vec3 up{0.0f, 1.0f, 0.0f};
    const Vec3 right = vec3Cross(up, d);
    const float e = input->cueElevation;
    const Vec3 cueAxis = vec3Sub(vec3Scale(d, std::cos(e)), vec3Scale(up, std::sin(e)));
    const Vec3 cueUp = vec3Add(vec3Scale(d, std::sin(e)), vec3Scale(up, std::cos(e)));

    const float massRatio = cuePhysics.mass > 0.0f ? ballPhysics.mass / cuePhysics.mass : 0.0f;
    const float ballSpeed = 2.0f * cueSpeed / (1.0f + massRatio + 2.5f * (a * a + b * b));
    // w = r x J / I with r = R (a right + b cueUp - c cueAxis), J = m v cueAxis.
    const Vec3 lever = vec3Add(vec3Scale(right, a), vec3Scale(cueUp, b));
    cue.spin = vec3Scale(vec3Cross(lever, cueAxis), 2.5f * ballSpeed / ballRadius);

    // Squirt: tan(angle) = 2.5 a sqrt(1 - a^2) / (1 + m/me + 2.5 (1 - a^2)).
    float squirt = 0.0f;
    if (cuePhysics.endMass > 0.0f) {
        const float side = 1.0f - a * a;
        squirt = std::atan(2.5f * a * std::sqrt(side) /
                           (1.0f + ballPhysics.mass / cuePhysics.endMass + 2.5f * side));
    }
    const Vec3 path = vec3Sub(vec3Scale(d, std::cos(squirt)), vec3Scale(right, std::sin(squirt)));
    const float horizontal = ballSpeed * std::cos(e);
    setBallVelocity(&cue, vec3Scale(path, horizontal));
    if (horizontal <= 0.0f) {
        cue.speed = 0.0f;
    }
    settleMotion(&cue);
    logShotEvent(ctx->log, w, ctx->time, miscue ? shotMiscue : shotStrike, 0, -1, cueSpeed);
}
