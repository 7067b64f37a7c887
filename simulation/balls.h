// The 23 ball records, the racks and the one operation that moves a ball.
#pragma once

#include <cstdint>

#include "math/vecmath.h"
#include "render/model.h"

constexpr int ballCount = 23;

struct Ball {
    Model model;          // filled by model loading, never touched by racking
    int32_t inPlay;       // on the table and simulated
    int32_t falling;      // caught by a pocket; no cushion collisions
    Vec3 position;        // centre, world units
    Vec3 direction;       // unit direction of motion, or zero
    Mat4 orientation;     // accumulated rolling rotation
    float speed;          // units per second along direction
};

// The rack kind as its number of object balls: 9, 15 or 21 (snooker).
using GameType = int32_t;

// Lifetime: whole run.
extern Ball balls[ballCount];
extern GameType gameType;
// 1 when no ball in play moved in the latest simulation step.
extern int32_t tableAtRest;

// Clears every ball and racks gameType from "<gameType>game.txt".
// 0, or E_FAIL when the rack file cannot be opened.
int rackBalls();

// position += direction * speed * frameSeconds * fraction.
void advanceBall(int k, float fraction);

// Centre height of a ball resting on the cloth.
float restHeight();
