// One frame of play: the clock, the world's step with its sounds, the drawing.
#pragma once

#include "render/render.h"
#include "simulation/simulation.h"

// Steps the game's world by frameSeconds with the mouse's cue values and
// plays what happened, in order.
void stepWorld();
// The step's input from the mouse's cue values and the tip as they stand.
StepInput frameStepInput(float seconds);
// The frame's length and the mouse's camera and cue values as they stand,
// for the drawing.
FrameView currentFrameView();
// measureFrame, stepWorld (or the replay's step), renderFrame; renderFrame's
// status.
int playFrame();
