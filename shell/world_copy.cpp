#include "shell/world_copy.h"

#include <cstring>

#include "shell/app.h"
#include "shell/mouse.h"
#include "simulation/simulation.h"
#include "sound/sound.h"

void saveWorld(WorldCopy* out)
{
    std::memcpy(out->balls, balls, sizeof balls);
    out->gameType = gameType;
    out->tableAtRest = tableAtRest;
    out->reverseFall = reverseFall;
    out->cueTipOffset = cueTipOffset;
    out->contactLimitHits = contactLimitHits;
    out->cueElevation = cueElevation;
}

void restoreWorld(const WorldCopy* in)
{
    std::memcpy(balls, in->balls, sizeof balls);
    gameType = in->gameType;
    tableAtRest = in->tableAtRest;
    reverseFall = in->reverseFall;
    cueTipOffset = in->cueTipOffset;
    contactLimitHits = in->contactLimitHits;
    cueElevation = in->cueElevation;
}

void stepWorldCopy(WorldCopy* copy, float dt, float cueOffsetValue, float strokeSpeedValue,
                   CopyStepEvents* events)
{
    WorldCopy live;
    saveWorld(&live);
    const float liveFrameSeconds = frameSeconds;
    const float liveCueOffset = cueOffset;
    const float liveStrokeSpeed = strokeSpeed;
    const int32_t liveSoundAvailable = soundAvailable;
    int32_t liveRequests[soundKindCount];
    std::memcpy(liveRequests, soundRequests, sizeof liveRequests);

    restoreWorld(copy);
    frameSeconds = dt;
    cueOffset = cueOffsetValue;
    strokeSpeed = strokeSpeedValue;
    soundAvailable = 0;  // heard by nobody
    std::memset(soundRequests, 0, sizeof soundRequests);
    simulationStep();
    saveWorld(copy);
    if (events) {
        events->clicks = soundRequests[soundClick];
        events->bounces = soundRequests[soundBounce];
        events->strikes = soundRequests[soundStrike];
    }

    std::memcpy(soundRequests, liveRequests, sizeof liveRequests);
    soundAvailable = liveSoundAvailable;
    strokeSpeed = liveStrokeSpeed;
    cueOffset = liveCueOffset;
    frameSeconds = liveFrameSeconds;
    restoreWorld(&live);
}
