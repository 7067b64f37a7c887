#include "shell/game_frame.h"

#include <cmath>

#include "render/render.h"
#include "shell/app.h"
#include "shell/computer.h"
#include "shell/match_play.h"
#include "shell/mouse.h"
#include "shell/replay.h"
#include "shell/shot_request.h"
#include "simulation/simulation.h"
#include "sound/sound.h"

void stepWorld()
{
    // The step skips such a frame altogether; so does the cue's drop.
    if (!std::isfinite(frameSeconds) || frameSeconds < 0.0f) {
        return;
    }
    if (shotRunning()) {
        stepShotFrame();  // --shot plays the stroke
        return;
    }
    if (!world.tableAtRest) {
        cueElevation = 0.1f;
    }
    StepInput input{frameSeconds, cueOffset, strokeSpeed};
    computerBeforeStep(&input);
    StepEvents events;
    events.count = 0;
    events.dropped = 0;
    matchBeforeStep();
    simulationStep(&world, &input, &events);
    matchAfterStep(&events);
    playStepEvents(&events);
}

FrameView currentFrameView()
{
    return FrameView{frameSeconds, cameraYawDelta, cameraHeightDelta, cueOffset, cueElevation};
}

int playFrame()
{
    measureFrame();
    if (replayActive) {
        stepReplay();
    } else {
        stepWorld();
    }
    const FrameView view = currentFrameView();
    return renderFrame(&view);
}
