#include "shell/replay.h"

#include <cstring>

#include "shell/app.h"
#include "shell/mouse.h"
#include "simulation/balls.h"
#include "sound/sound.h"

int32_t replayActive = 0;
float lastStrokeCounts = 0.0f;
int32_t undoCount = 0;

static WorldCopy undoStack[undoDepth];

// The last shot: the world before it, the cue values of its strike, its
// frame times and the world it left.
static WorldCopy shotStart;
static WorldCopy shotEnd;
static float shotCueOffset, shotCounts;
static float shotFrames[replayMaxFrames];
static int32_t shotFrameCount = 0;
static int32_t shotRecording = 0;
static int32_t shotReady = 0;

// While replaying: where it is, and what play had before it began.
static int32_t replayFrame = 0;
static float playFrameTimeOverride;
static float playCueOffset, playStrokeSpeed;
static int32_t playSoundAvailable;
static int32_t playSoundRequests[soundKindCount];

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
        inPlayBefore[k] = balls[k].inPlay;
    }
    if (replayActive) {
        playFrameTimeOverride = frameTimeOverride;
        frameTimeOverride = shotFrames[replayFrame];
        cueOffset = replayFrame == 0 ? shotCueOffset : playCueOffset;
        strokeSpeed = replayFrame == 0 ? shotCounts : playStrokeSpeed;
        return;
    }
    if (!strikeComing) {
        return;
    }
    WorldCopy before;
    saveWorld(&before);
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

void replayAfterFrame()
{
    if (replayActive) {
        frameTimeOverride = playFrameTimeOverride;
        replayFrame++;
        if (replayFrame >= shotFrameCount) {
            endReplay();
        }
        return;
    }
    // A ball back on the table other than the cue ball: a new rack.
    for (int k = 1; k < ballCount; k++) {
        if (balls[k].inPlay && !inPlayBefore[k]) {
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
        dropping |= balls[k].inPlay && balls[k].falling;
    }
    if (tableAtRest && !dropping) {
        saveWorld(&shotEnd);
        shotRecording = 0;
        shotReady = 1;
    }
}

int startReplay()
{
    if (replayActive || !shotReady || !tableAtRest || shotFrameCount == 0) {
        return 0;
    }
    playCueOffset = cueOffset;
    playStrokeSpeed = strokeSpeed;
    playSoundAvailable = soundAvailable;
    std::memcpy(playSoundRequests, soundRequests, sizeof playSoundRequests);
    soundAvailable = 0;  // a replay is watched, not heard
    restoreWorld(&shotStart);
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
    restoreWorld(&shotEnd);
    cueOffset = playCueOffset;
    strokeSpeed = playStrokeSpeed;
    soundAvailable = playSoundAvailable;
    std::memcpy(soundRequests, playSoundRequests, sizeof soundRequests);
}

int undoShot()
{
    if (replayActive || !tableAtRest || undoCount == 0) {
        return 0;
    }
    restoreWorld(&undoStack[--undoCount]);
    // The shot it took back can no longer be watched again.
    shotReady = 0;
    shotRecording = 0;
    return 1;
}
