// Instant replay (R) and undo (U), both from copies of the world taken at
// the strike. Neither reads a file nor plays or counts a sound.
#pragma once

#include <cstdint>

#include "simulation/balls.h"

constexpr int undoDepth = 64;
constexpr int replayMaxFrames = 120 * 180;

// Lifetime: whole run.
extern int32_t replayActive;
extern float lastStrokeCounts;  // mouse counts of the latest stroke; 0 before it
extern int32_t undoCount;       // shots of this rack that can be taken back

// Around each frame of play. strikeComing: this frame's step will strike.
void replayBeforeFrame(int strikeComing);
void replayAfterFrame();
// In place of the game's step while replaying: the replay's own copy of the
// world goes on by the shot's next recorded frame time, silently, and the
// game's world shows it.
void stepReplay();

// R and U; both only while the table rests. 1 when they did something.
int startReplay();
int undoShot();
// Ends a replay at once, leaving the table as the shot left it.
void endReplay();
// A new rack: nothing to undo. A rack by the keys (table, game) ends the
// last shot's replay too; one by a dropped deciding ball keeps it.
void forgetShots(int keepReplay);
