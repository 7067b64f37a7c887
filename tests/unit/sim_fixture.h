// A small table built in code for the simulation tests: 2 x 1 units, cloth
// at height 1, balls of diameter 1/16 (exact in binary, so contact distances
// come out exact), six pockets and cushion lines half a radius outside the
// rectangle (so a ball held at its edge still lies on a cushion), broken at
// the pockets.
#pragma once

#include <cmath>
#include <cstring>

#include "math/vecmath.h"
#include "shell/app.h"
#include "shell/game_frame.h"
#include "shell/mouse.h"
#include "simulation/balls.h"
#include "simulation/simulation.h"
#include "sound/sound.h"
#include "tabledata/racks.h"
#include "tabledata/tables.h"

namespace simfixture {

constexpr float diameter = 0.0625f;
constexpr float radius = 0.03125f;
constexpr float cloth = 1.0f;
constexpr float rest = cloth + radius;

inline void setChain(int c, int n, const float (*xz)[2])
{
    table.cushionChains[c].pointCount = n;
    for (int i = 0; i < n; i++) {
        table.cushionChains[c].points[i] = Vec3{xz[i][0], 0.0f, xz[i][1]};
    }
}

// Balls cleared as a rack clears them, sounds and cue at rest.
inline void resetBalls()
{
    const GameType type = world.gameType;
    std::memset(&world, 0, sizeof world);
    placeRack(&world, nullptr);
    world.gameType = type;
    world.tableAtRest = 1;
    std::memset(soundRequests, 0, sizeof soundRequests);
    cueOffset = radius + 0.1f;
    strokeSpeed = 0.0f;
    cueElevation = 0.1f;
}

// Parts of the step on the game's world, their sounds played as the frame
// plays them.
inline void cushionsOf(int k)
{
    static StepEvents events;
    events.count = 0;
    collideWithCushions(&world, frameSeconds, k, &events);
    playStepEvents(&events);
}

inline void pocketsOf(int k)
{
    static StepEvents events;
    events.count = 0;
    handlePocketsAndFalling(&world, frameSeconds, k, &events);
    playStepEvents(&events);
}

inline void strike()
{
    static StepEvents events;
    events.count = 0;
    const StepInput input{frameSeconds, cueOffset, strokeSpeed};
    cueStroke(&world, &input, &events);
    playStepEvents(&events);
}

inline void setUpTable()
{
    std::memset(&table, 0, sizeof table);
    tableIndex = 0;
    ballDiameter = diameter;
    ballRadius = radius;
    cueRestOffset = 0.1f;
    cuePullLimit = 0.3f;
    cameraDistanceMin = 1.0f;
    cameraDistanceMax = 5.0f;
    table.tableHeight = cloth;
    table.tableExtentX = 2.0f;
    table.tableExtentZ = 1.0f;
    table.pocketRadius = 0.0625f;
    const float pockets[6][2] = {{-1, -0.5f}, {0, -0.5f}, {1, -0.5f},
                                 {-1, 0.5f},  {0, 0.5f},  {1, 0.5f}};
    table.pocketCount = 6;
    for (int i = 0; i < 6; i++) {
        table.pockets[i] = Vec3{pockets[i][0], 0.0f, pockets[i][1]};
    }
    // Walked with the playing area on the right: top +x, right -z,
    // bottom -x, left +z.
    const float x = 1.0f + radius * 0.5f, z = 0.5f + radius * 0.5f, gap = 0.1f;
    const float top1[2][2] = {{-1 + gap, z}, {-gap, z}};
    const float top2[2][2] = {{gap, z}, {1 - gap, z}};
    const float right[2][2] = {{x, 0.5f - gap}, {x, -0.5f + gap}};
    const float bottom1[2][2] = {{1 - gap, -z}, {gap, -z}};
    const float bottom2[2][2] = {{-gap, -z}, {-1 + gap, -z}};
    const float left[2][2] = {{-x, -0.5f + gap}, {-x, 0.5f - gap}};
    setChain(0, 2, top1);
    setChain(1, 2, top2);
    setChain(2, 2, right);
    setChain(3, 2, bottom1);
    setChain(4, 2, bottom2);
    setChain(5, 2, left);
    table.cushionChainCount = 6;
    frameSeconds = 1.0f / 60.0f;
    world.gameType = 15;
    maxContactsPerStep = defaultMaxContactsPerStep;
    std::memset(racks, 0, sizeof racks);  // a deciding pot empties the table
    resetBalls();
}

// Ball k in play at rest height, moving along (dx, dz) at speed.
inline void placeBall(int k, float x, float z, float dx = 1.0f, float dz = 0.0f,
                      float speed = 0.0f)
{
    Ball& b = world.balls[k];
    b.inPlay = 1;
    b.falling = 0;
    b.position = Vec3{x, rest, z};
    const Vec3 d{dx, 0.0f, dz};
    vec3Normalize(&b.direction, &d);
    b.speed = speed;
}

inline float horizontalDistance(int j, int k)
{
    const float dx = world.balls[j].position.x - world.balls[k].position.x;
    const float dz = world.balls[j].position.z - world.balls[k].position.z;
    return std::sqrt(dx * dx + dz * dz);
}

}  // namespace simfixture
