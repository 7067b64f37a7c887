// Mouse control: one relative reading per frame, interpreted by the held keys.
#pragma once

#include <cstdint>

// Lifetime: whole run.
extern float cueOffset;          // cue ball centre to cue tip, world units
extern float strokeSpeed;        // |dy| of the latest stroke reading, mouse counts
extern float cueElevation;       // cue pitch, 0.1 .. 1.0 radians
extern float cameraYawDelta;     // dx of the latest free reading, or 0
extern float cameraHeightDelta;  // dy of the latest free reading, or 0

extern int32_t elevateKeyHeld;   // A
extern int32_t strokeKeyHeld;    // S
extern int32_t zoomKeyHeld;      // Z

// Creates the relative mouse. 0 or E_FAIL.
int initMouse();
// One reading from the platform mouse, then its effects.
void readMouse();
// The effects of one reading of dx, dy mouse counts.
void applyMouseReading(float dx, float dy);
// Relative mode on while appActive, off otherwise.
void updateMouseAcquisition();
void releaseMouse();
