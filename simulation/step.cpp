#include "simulation/simulation.h"

#include <cmath>


int32_t maxContactsPerStep = defaultMaxContactsPerStep;

void addStepEvent(StepEvents* events, int kind, int ball, int other)
{
    addImpactEvent(events, kind, ball, other, 0.0f);
}

void addImpactEvent(StepEvents* events, int kind, int ball, int other, float speed)
{
    if (!events) {
        return;
    }
    if (events->count >= maxStepEvents) {
        events->dropped++;
        return;
    }
    StepEvent& e = events->list[events->count++];
    e.kind = static_cast<uint8_t>(kind);
    e.ball = static_cast<uint8_t>(ball);
    e.other = static_cast<uint8_t>(other);
    e.speed = speed;
}

static void rollBall(Ball& ball, float frameSeconds)
{
    const float angle = spinRate * ball.speed * frameSeconds;
    if (angle == 0.0f) {
        return;
    }
    Mat4 quarterTurn;
    matRotationY(&quarterTurn, 1.5707964f);
    Vec3 axis;
    vec3TransformCoord(&axis, &ball.direction, &quarterTurn);
    // A ball with no direction has no rolling axis; turning about the zero
    // vector would scale the orientation instead of rotating it.
    if (axis.x == 0.0f && axis.y == 0.0f && axis.z == 0.0f) {
        return;
    }
    Mat4 r;
    matRotationAxis(&r, &axis, angle);
    matMultiply(&ball.orientation, &ball.orientation, &r);
}

// Earliest contact among all pairs within the `left` fraction of the frame,
// as a fraction of the whole frame from now; -1 when there is none.
static float earliestContact(const World* w, float frameSeconds, float left, int* first,
                             int* second)
{
    float best = -1.0f;
    for (int j = 0; j < ballCount; j++) {
        for (int k = j + 1; k < ballCount; k++) {
            float t = timeOfImpact(w, frameSeconds, j, k);
            if (!(t > 0.0f)) {
                if (!ballsTouchAndApproach(w, frameSeconds, j, k)) {
                    continue;
                }
                t = 0.0f;
            }
            if (t > left) {
                continue;
            }
            if (best < 0.0f || t < best) {
                best = t;
                *first = j;
                *second = k;
                if (t == 0.0f) {
                    return best;
                }
            }
        }
    }
    return best;
}

static void advanceAll(World* w, float frameSeconds, float fraction)
{
    if (fraction == 0.0f) {
        return;
    }
    for (int i = 0; i < ballCount; i++) {
        advanceBall(&w->balls[i], frameSeconds, fraction);
    }
}

void simulationStep(World* w, const StepInput* input, StepEvents* events)
{
    const float frameSeconds = input->frameSeconds;
    // The clock never gives these, but a step over them would spread NaN
    // through every ball.
    if (!std::isfinite(frameSeconds) || frameSeconds < 0.0f) {
        return;
    }
    if (w->physics == physicsFull) {
        fullPhysicsStep(w, input, events);
        return;
    }
    cueStroke(w, input, events);
    w->tableAtRest = 1;

    for (int k = 0; k < ballCount; k++) {
        Ball& ball = w->balls[k];
        if (!ball.inPlay) {
            continue;
        }
        ball.speed = (1.0f - frameSeconds * rollingFriction) * ball.speed;
        if (ball.speed < stopSpeed) {
            ball.speed = 0.0f;
        } else {
            w->tableAtRest = 0;
        }
        rollBall(ball, frameSeconds);
        handlePocketsAndFalling(w, frameSeconds, k, events);
        if (!ball.falling) {
            collideWithCushions(w, frameSeconds, k, events);
        }
    }

    // Contacts in the order they happen, each from where the balls are at
    // that moment, so a struck ball is tested again on its new path.
    float left = 1.0f;
    int contacts = 0;
    for (;;) {
        int j = 0, k = 0;
        const float t = earliestContact(w, frameSeconds, left, &j, &k);
        if (t < 0.0f) {
            break;
        }
        if (contacts >= maxContactsPerStep) {
            // Give up resolving; the rest of the frame is a plain move.
            w->contactLimitHits++;
            break;
        }
        advanceAll(w, frameSeconds, t);
        left -= t;
        resolveBallCollision(w, frameSeconds, j, k);
        addStepEvent(events, stepClick, j, k);
        contacts++;
    }
    advanceAll(w, frameSeconds, left);
}
