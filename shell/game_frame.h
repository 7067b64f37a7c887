// One frame of play: the clock, the world's step with its sounds, the drawing.
#pragma once

// Steps the game's world by frameSeconds with the mouse's cue values and
// plays what happened, in order.
void stepWorld();
// measureFrame, stepWorld (or the replay's step), renderFrame; renderFrame's
// status.
int playFrame();
