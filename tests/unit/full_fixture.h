// A nine-foot pool table built in code for the full physics model: playing
// area 2.54 x 1.27 m with straight cushions along its edges, and pockets only
// when asked for. Shots are played through simulationStep frame by frame.
#pragma once

#include <cmath>
#include <cstring>

#include "simulation/balls.h"
#include "simulation/shot_log.h"
#include "simulation/simulation.h"
#include "tabledata/physics_constants.h"
#include "tabledata/racks.h"
#include "tabledata/table_marks.h"
#include "tabledata/tables.h"

namespace fullfixture {

constexpr float halfX = 1.27f;
constexpr float halfZ = 0.635f;
constexpr float cloth = 0.8f;

inline void setUpPoolTable()
{
    std::memset(&table, 0, sizeof table);
    tableIndex = 0;
    ballDiameter = 0.05715f;
    ballRadius = ballDiameter * 0.5f;
    table.tableHeight = cloth;
    table.tableExtentX = 2.0f * halfX;
    table.tableExtentZ = 2.0f * halfZ;
    table.physics = defaultTablePhysics(false);
    ballPhysics = defaultBallPhysics();
    cuePhysics = defaultCuePhysics();
    // One closed chain, walked with the playing area on the right.
    const float corners[5][2] = {
        {-halfX, halfZ}, {halfX, halfZ}, {halfX, -halfZ}, {-halfX, -halfZ}, {-halfX, halfZ}};
    table.cushionChainCount = 1;
    table.cushionChains[0].pointCount = 5;
    for (int i = 0; i < 5; i++) {
        table.cushionChains[0].points[i] = Vec3{corners[i][0], 0.0f, corners[i][1]};
    }
    std::memset(racks, 0, sizeof racks);
    maxContactsPerStep = defaultMaxContactsPerStep;
}

// The same table with six pockets: four corners and two sides.
inline void setUpSixPocketTable()
{
    setUpPoolTable();
    const float spots[6][2] = {{-halfX, halfZ}, {0.0f, halfZ},  {halfX, halfZ},
                               {-halfX, -halfZ}, {0.0f, -halfZ}, {halfX, -halfZ}};
    table.pocketCount = 6;
    table.pocketRadius = 0.06f;
    for (int i = 0; i < 6; i++) {
        table.pockets[i] = Vec3{spots[i][0], 0.0f, spots[i][1]};
    }
    completeTableMarks(&table);
}

inline void clearBalls()
{
    std::memset(&world, 0, sizeof world);
    placeRack(&world, nullptr);
    world.gameType = 15;
    world.tableAtRest = 1;
    world.physics = physicsFull;
}

inline void put(int k, float x, float z)
{
    Ball& b = world.balls[k];
    b.inPlay = 1;
    b.position = Vec3{x, cloth + ballRadius, z};
}

struct Shot {
    float speed;      // the cue's, m/s
    float angle;      // degrees in the table plane, 0 along +x, 90 along +z
    float side;       // tip offsets in radii
    float height;
    float elevation;  // degrees
};

// Plays the shot from the world as it stands at fps frames a second until
// every ball rests (or maxSeconds); the seconds played.
inline float play(const Shot& shot, float fps, ShotLog* log, float maxSeconds = 60.0f)
{
    const float angle = shot.angle * 3.14159265f / 180.0f;
    world.cueTipOffset = Vec3{-std::cos(angle), 0.0f, -std::sin(angle)};
    if (log) {
        log->count = 0;
        log->dropped = 0;
    }
    const float dt = 1.0f / fps;
    float played = 0.0f;
    for (int frame = 0; played < maxSeconds; frame++) {
        StepInput input{dt, frame == 0 ? 0.0f : 1.0f, shot.speed * 7.0f};
        input.tipSide = shot.side;
        input.tipHeight = shot.height;
        input.cueElevation = shot.elevation * 3.14159265f / 180.0f;
        input.shotLog = log;
        simulationStep(&world, &input, nullptr);
        played += dt;
        if (world.tableAtRest) {
            break;
        }
    }
    return played;
}

// The first event of a kind for ball k from index `from` on; null if none.
inline const ShotEvent* findEvent(const ShotLog& log, int kind, int k, int from = 0)
{
    for (int i = from; i < log.count; i++) {
        const ShotEvent& e = log.list[i];
        if (e.kind == kind && (e.balls[0] == k || (e.ballCount == 2 && e.balls[1] == k))) {
            return &e;
        }
    }
    return nullptr;
}

inline const BallAfter& afterOf(const ShotEvent& e, int k)
{
    return e.balls[0] == k ? e.after[0] : e.after[1];
}

inline float headingDegrees(const Vec3& v)
{
    return std::atan2(v.z, v.x) * 180.0f / 3.14159265f;
}

inline float speedOf(const Vec3& v)
{
    return std::sqrt(v.x * v.x + v.z * v.z);
}

}  // namespace fullfixture
