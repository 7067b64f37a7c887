// The ball state as JSON, for tests and for comparing replays.
#pragma once

#include <cstdint>

extern int64_t frameCount;  // frames run so far

// 0, or E_FAIL after reporting.
int writeStateFile(const char* path);

// A full-physics ball's motion as the state file names it, by BallMotion.
extern const char* const ballMotionNames[4];
