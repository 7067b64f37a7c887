// The coach: the strongest planner asked for the human's best shot from the
// table as it lies, shown through the aim preview, the tip diagram and the
// strength meter, and taken as the player's own aim on request.
#pragma once

#include <cstdint>

#include "platform/platform.h"

struct Match;
struct World;

// F5 asks; F5 again while the advice shows takes it; once more hides it.
constexpr int coachKey = vkF1 + 4;

enum CoachState { coachIdle, coachThinking, coachShown, coachTaken };

// Lifetime: whole run.
extern int32_t coachState;  // a CoachState

// The coach's key: asks, takes or hides, or says why it cannot. 1 when
// the key was the coach's.
int handleCoachKey(int key);
// Before each frame, after the other assists filled the overlay: takes a
// finished plan, puts the advice over the preview, meter and tip diagram,
// and drops advice the table no longer matches.
void coachBeforeFrame();
// Waits for a plan still running; the next frame shows it.
void waitForCoach();
// Waits for it and drops it and any advice shown.
void stopCoach();

// A match that judges a practice table by its game's rules: the balls on
// it, the ball on, the break when the rack is still whole.
void practiceMatch(const World& w, Match* m);
