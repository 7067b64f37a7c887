// Pad scripts: a virtual gamepad driven frame by frame, for tests of the
// gamepad the way input files test the mouse. One line per frame:
//   [lx=V ly=V rx=V ry=V lt=V rt=V] [+BUTTON|-BUTTON ...] [plug|unplug] [*N]
// Axes keep their value until changed (sticks -1 to 1, y positive toward the
// player; triggers 0 to 1). Buttons: a b x y back guide start ls rs lb rb
// up down left right. unplug and plug take the pad away and bring it back.
// '#' starts a comment; *N holds the line for N frames.
#pragma once

#include <cstdint>

// 0, or E_FAIL after reporting "file:line: message". Attaches the pad.
int loadPadScript(const char* path);
// Frames the loaded script lasts (0 without one).
int64_t padScriptFrames();
// Sets the pad as the script has it for this frame; nothing without a script.
void applyPadScriptFrame(int64_t frame);
void releasePadScript();
