// Process-wide state of the application shell: settings, activation and the
// frame clock.
#pragma once

#include <cstdint>

// Settings, written by the settings dialog (or the command line) before
// anything else runs.
extern int32_t windowed;          // 1 window, 0 full screen
extern int32_t fullscreenWidth;   // 0 = keep the current display mode
extern int32_t fullscreenHeight;
extern int32_t quitRequested;

// Non-zero while the main window is active; frames run only then.
extern int32_t appActive;

// Frame clock.
extern int32_t perfCounterAvailable;
extern int64_t lastCounter;       // ticks at the previous frame
extern float secondsPerTick;
// Length of the current frame in seconds; never negative.
extern float frameSeconds;

// Sets up the frame clock from the platform's monotonic counter.
void initFrameClock();
// Measures frameSeconds since the previous call (or the clock's set-up).
void measureFrame();

// When >= 0, measureFrame takes this instead of the clock (--dt, --input).
extern float frameTimeOverride;

// Clock readings for the start-up figures of --bench: the top of main, the
// device ready, all models and textures loaded.
extern uint64_t processStartCounter;
extern uint64_t deviceReadyCounter;
extern uint64_t modelsLoadedCounter;
