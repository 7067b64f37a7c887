// Where the cue's tip meets the cue ball (full physics): a side offset and a
// height, as fractions of the ball's radius, set with the arrow keys, with
// the mouse while E is held, and with the gamepad's left trigger.
#pragma once

#include <cstdint>

// Lifetime: whole run. Kept from shot to shot; undo gives back the shot's.
extern float tipSide;    // + to the player's right
extern float tipHeight;  // + above the centre
extern int32_t tipKeyHeld;  // E: the mouse moves the tip

// The tip may go a little past where the cue starts to slip, so that a
// miscue can be played; the stroke decides whether it slips.
constexpr float tipReach = 0.6f;
constexpr float tipKeyStep = 0.05f;     // an arrow press
constexpr float tipFineKeyStep = 0.01f; // with Shift
constexpr float tipPerCount = 0.004f;   // mouse counts while E is held

// Moves the tip by (side, height) and keeps it within tipReach of the centre.
void moveTip(float side, float height);
// Arrow keys. 1 when the key was one of the tip's.
int handleTipKey(int key);
