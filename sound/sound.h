// The four sound effects. All four load or sound stays off.
#pragma once

#include <cstdint>

extern int32_t soundAvailable;

enum SoundKind { soundClick, soundStrike, soundPot, soundBounce, soundKindCount };

// Play requests made this run, by kind, whether or not anything was heard.
extern int32_t soundRequests[soundKindCount];
// Miscues: the strike's sound, faint, asked for on its own.
extern int32_t miscueSoundRequests;

// Loads sounds/click.wav, strike.wav, pot.wav, bounce.wav. 0 or E_FAIL.
int initSound();
void playClickSound();
void playStrikeSound();
void playPotSound();
void playBounceSound();
struct StepEvents;
// The level of an impact of the full model, 0 to 1: louder with its speed.
float impactVolume(int stepEventKind, float speed);
// The sound of every event of a step, in order; the full model's impacts
// (events with a speed) at their level.
void playStepEvents(const StepEvents* events);
// Stops everything and releases the effects (only when available).
void releaseSound();
