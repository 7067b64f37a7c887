// The per-frame simulation step and the operations it is built from.
#pragma once

#include <cstdint>

#include "math/vecmath.h"

constexpr float rollingFriction = 0.7f;  // share of speed lost per second
constexpr float spinRate = 20.0f;        // radians of roll per unit travelled
constexpr float stopSpeed = 0.1f;        // below this a ball is stopped

// Ball contacts resolved in one step at most (256); the rest of such a frame
// is a plain move in which balls may pass through each other. Tests lower it.
extern int32_t maxContactsPerStep;
// Centres this share of a diameter apart from touching still count as
// touching: the rounding left by a resolved contact.
constexpr float touchTolerance = 1e-4f;

// Horizontal vector from the cue ball centre to the cue tip, written by the
// drawing of the cue; the next stroke aims along its opposite.
extern Vec3 cueTipOffset;

// Mirrors caught balls upward instead of down (key G).
extern int32_t reverseFall;

// Steps that ran into maxContactsPerStep, for tests and diagnostics.
extern int32_t contactLimitHits;

void simulationStep();

float timeOfImpact(int j, int k);
void resolveBallCollision(int j, int k);
// 1 when balls j and k touch (within touchTolerance) and close in on each
// other in this frame; sunk balls never touch.
int ballsTouchAndApproach(int j, int k);
void collideWithCushions(int k);
void handlePocketsAndFalling(int k);
void respotCueBall();
void cueStroke();
