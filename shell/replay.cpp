#include "shell/replay.h"

#include <cstring>

#include "shell/app.h"
#include "shell/mouse.h"
#include "shell/tip.h"
#include "simulation/simulation.h"

int32_t replayActive = 0;
float lastStrokeCounts = 0.0f;
int32_t undoCount = 0;

// The world before a shot, with the cue's pitch and tip then: undo gives
// back all of them.
struct ShotStart {
    World world;
    float cueElevation;
    float tipSide, tipHeight;
};

static ShotStart undoStack[undoDepth];

// The last shot: the world before it, the cue values of its strike, its
// frame times and the world it left.
static ShotStart shotStart;
static World shotEnd;
static float shotCueOffset, shotCounts;
static float shotFrames[replayMaxFrames];
static int32_t shotFrameCount = 0;
static int32_t shotRecording = 0;
static int32_t shotReady = 0;

// While replaying: the world it steps, where it is, and the cue's pitch in
// play before it began.
static World replayWorld;
static int32_t replayFrame = 0;
static float playCueElevation;

// Which balls were in play before the frame, to notice a new rack.
static int32_t inPlayBefore[ballCount];

void forgetShots(int keepReplay)
{
    undoCount = 0;
    if (!keepReplay) {
        shotReady = 0;
        shotRecording = 0;
    }
}

void replayBeforeFrame(int strikeComing)
{
    for (int k = 0; k < ballCount; k++) {
        inPlayBefore[k] = world.balls[k].inPlay;
    }
    if (replayActive || !strikeComing) {
        return;
    }
    const ShotStart before{world, cueElevation, tipSide, tipHeight};
    if (undoCount == undoDepth) {
        std::memmove(&undoStack[0], &undoStack[1], sizeof undoStack[0] * (undoDepth - 1));
        undoCount--;
    }
    undoStack[undoCount++] = before;
    shotStart = before;
    shotCueOffset = cueOffset;
    shotCounts = strokeSpeed;
    lastStrokeCounts = strokeSpeed;
    shotFrameCount = 0;
    shotRecording = 1;
    shotReady = 0;
}

void stepReplay()
{
    if (!replayActive) {
        return;
    }
    // As the game's own step: the classic cue drops while balls move.
    if (!replayWorld.tableAtRest && replayWorld.physics != physicsFull) {
        cueElevation = 0.1f;
    }
    // Only the first frame strikes; the cue stays away after it.
    StepInput input{shotFrames[replayFrame], replayFrame == 0 ? shotCueOffset : ballRadius,
                    shotCounts};
    input.tipSide = shotStart.tipSide;
    input.tipHeight = shotStart.tipHeight;
    input.cueElevation = shotStart.cueElevation;
    simulationStep(&replayWorld, &input, nullptr);
    world = replayWorld;
}

void replayAfterFrame()
{
    if (replayActive) {
        replayFrame++;
        if (replayFrame >= shotFrameCount) {
            endReplay();
        }
        return;
    }
    // A ball back on the table other than the cue ball: a new rack.
    for (int k = 1; k < ballCount; k++) {
        if (world.balls[k].inPlay && !inPlayBefore[k]) {
            forgetShots(1);
            break;
        }
    }
    if (!shotRecording) {
        return;
    }
    if (shotFrameCount < replayMaxFrames) {
        shotFrames[shotFrameCount++] = frameSeconds;
    }
    // The step counts a ball dropping into a pocket as at rest; the shot
    // goes on until it has left the table.
    int dropping = 0;
    for (int k = 0; k < ballCount; k++) {
        dropping |= world.balls[k].inPlay && world.balls[k].falling;
    }
    if (world.tableAtRest && !dropping) {
        shotEnd = world;
        shotRecording = 0;
        shotReady = 1;
    }
}

int startReplay()
{
    if (replayActive || !shotReady || !world.tableAtRest || shotFrameCount == 0) {
        return 0;
    }
    playCueElevation = cueElevation;
    replayWorld = shotStart.world;
    world = replayWorld;
    replayFrame = 0;
    replayActive = 1;
    return 1;
}

void endReplay()
{
    if (!replayActive) {
        return;
    }
    replayActive = 0;
    world = shotEnd;
    cueElevation = playCueElevation;
}

int undoShot()
{
    if (replayActive || !world.tableAtRest || undoCount == 0) {
        return 0;
    }
    const ShotStart& before = undoStack[--undoCount];
    world = before.world;
    cueElevation = before.cueElevation;
    tipSide = before.tipSide;
    tipHeight = before.tipHeight;
    // The shot it took back can no longer be watched again.
    shotReady = 0;
    shotRecording = 0;
    return 1;
}
