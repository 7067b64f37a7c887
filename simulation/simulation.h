// The per-frame simulation step and the operations it is built from.
#pragma once

#include "math/vecmath.h"

constexpr float rollingFriction = 0.7f;  // share of speed lost per second
constexpr float spinRate = 20.0f;        // radians of roll per unit travelled
constexpr float stopSpeed = 0.1f;        // below this a ball is stopped

// Horizontal vector from the cue ball centre to the cue tip, written by the
// drawing of the cue; the next stroke aims along its opposite.
extern Vec3 cueTipOffset;

// Mirrors caught balls upward instead of down (key G).
extern int32_t reverseFall;

void simulationStep();

float timeOfImpact(int j, int k);
void resolveBallCollision(int j, int k);
void collideWithCushions(int k);
void handlePocketsAndFalling(int k);
void respotCueBall();
void cueStroke();
