// The four sound effects. All four load or sound stays off.
#pragma once

#include <cstdint>

extern int32_t soundAvailable;

enum SoundKind { soundClick, soundStrike, soundPot, soundBounce, soundKindCount };

// Play requests made this run, by kind, whether or not anything was heard.
extern int32_t soundRequests[soundKindCount];

// Loads sounds/click.wav, strike.wav, pot.wav, bounce.wav. 0 or E_FAIL.
int initSound();
void playClickSound();
void playStrikeSound();
void playPotSound();
void playBounceSound();
struct StepEvents;
// The sound of every event of a step, in order.
void playStepEvents(const StepEvents* events);
// Stops everything and releases the effects (only when available).
void releaseSound();
