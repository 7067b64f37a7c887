// How a gamepad drives the game, the same over SDL and in the browser:
// buttons as keys, the held modes (zoom, cue height, stroke, tip) as Z, A,
// S and E held, the sticks as mouse counts. Private to platform/.
#pragma once

#include "platform/platform.h"

// All pads together: sticks and triggers summed and clamped, buttons or-ed.
struct PadState {
    float axes[padAxisCount];   // sticks -1 to 1 (y positive toward the player), triggers 0 to 1
    int buttons[padButtonCount];
};

enum PadMode { padModeNone, padModeZoom, padModeElevate, padModeStroke, padModeTip, padModeCount };

// The key a button stands for, 0 for none.
int padKeyOfButton(int button);
// The virtual key a mode holds, 0 for none; the mode a key holds.
int padModeKey(int mode);
int padModeOfKey(int key);
// The mode the pads ask for: S over E over A over Z.
int padWantedMode(const PadState* pads);
// Adds this reading's counts for mode to dx and dy, carrying the fractions
// of a count in remainderX and remainderY to the next reading. With
// readingSeconds 0 a full stick gives a fixed count per reading (the game
// scales counts by the frame time); else counts per second times it, for
// controls where a count is a fixed step.
void padAddMotion(const PadState* pads, int mode, float readingSeconds, float* remainderX,
                  float* remainderY, int* dx, int* dy);
// Clamps the summed axes to their ranges.
void padClamp(PadState* pads);
