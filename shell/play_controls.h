// The player's controls of the full physics model: the choice of model, the
// keys of the tip, the aim's nudge and the camera during a shot, and their
// settings. Under the classic model none of these keys does anything.
#pragma once

#include <cstdint>

struct Settings;

// Lifetime: whole run. A ShotCamera, cycled by V.
extern int32_t shotCameraMode;

// The model for this run: the settings' choice for play; classic for
// headless, scripted and measuring runs, which must play as they always did.
int32_t chosenPhysicsModel(const Settings* settings, int headless, int scripted);

// The shot camera the frame uses: the chosen one under full physics, else
// following the cue ball as the original does.
int32_t frameShotCamera();

// E, the arrows, comma and period, V. 1 when the key was one of theirs.
int handleControlKeyDown(int key);
int handleControlKeyUp(int key);
// Keys that switch something: their key repeat is ignored.
int isControlToggleKey(int key);

void applyControlSettings(const Settings* in);
void collectControlSettings(Settings* out);

// The tip diagram of the overlay: shown under full physics.
void fillTipOverlay();
// Before a mouse reading: the pads count per second of the frame under full
// physics, per reading under classic.
void preparePadReading();
