// The hand's speed for the stroke under full physics: mouse counts per
// second over the latest tenth of a second, so the same hand gives the same
// stroke at any frame rate.
#pragma once

constexpr float handWindowSeconds = 0.1f;
// Still readings longer than this end a push (a slow hand's counts come a
// few frames apart at a high frame rate).
constexpr float handPauseSeconds = 0.04f;
constexpr int handSampleCount = 256;  // more readings than a tenth of a second holds

// The readings of the latest stretch of time: counts toward the ball (the
// mouse pushed away) and the seconds each covered, oldest first in a ring.
struct HandMotion {
    float counts[handSampleCount];
    float seconds[handSampleCount];
    int next;
    int filled;
};

// Lifetime: whole run.
extern HandMotion handMotion;

void clearHandMotion(HandMotion* motion);
// One reading: forwardCounts toward the ball over seconds.
void noteHandMotion(HandMotion* motion, float forwardCounts, float seconds);
// Counts per second toward the ball over the latest handWindowSeconds of the
// current push (the oldest reading in it counted in part); 0 when the hand
// moved back or not at all.
float handSpeed(const HandMotion* motion);
