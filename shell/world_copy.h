// Copies of what the simulation step reads and writes, and steps run on a
// copy without touching the game's own state or its sound counts. The aim
// preview, the replay and undo work on these.
#pragma once

#include <cstdint>

#include "math/vecmath.h"
#include "simulation/balls.h"

struct WorldCopy {
    Ball balls[ballCount];
    GameType gameType;
    int32_t tableAtRest;
    int32_t reverseFall;
    Vec3 cueTipOffset;
    int32_t contactLimitHits;
    float cueElevation;  // the step lowers the cue while balls move
};

// What one step on a copy did to the cue ball.
struct CopyStepEvents {
    int32_t clicks;    // ball contacts
    int32_t bounces;   // cushion rebounds
    int32_t strikes;
};

void saveWorld(WorldCopy* out);
void restoreWorld(const WorldCopy* in);

// One simulation step of copy by dt with the given cue values. Sounds are
// counted into events, not played. The game's state is left as it was.
void stepWorldCopy(WorldCopy* copy, float dt, float cueOffsetValue, float strokeSpeedValue,
                   CopyStepEvents* events);
