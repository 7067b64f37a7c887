#include "shell/stroke_speed.h"

#include <cmath>

HandMotion handMotion;

void clearHandMotion(HandMotion* motion)
{
    motion->next = 0;
    motion->filled = 0;
}

void noteHandMotion(HandMotion* motion, float forwardCounts, float seconds)
{
    if (!std::isfinite(forwardCounts) || !std::isfinite(seconds) || seconds < 0.0f) {
        return;
    }
    motion->counts[motion->next] = forwardCounts;
    motion->seconds[motion->next] = seconds;
    motion->next = (motion->next + 1) % handSampleCount;
    if (motion->filled < handSampleCount) {
        motion->filled++;
    }
}

float handSpeed(const HandMotion* motion)
{
    // Back from the latest reading over the forward push alone: a pull back,
    // or a pause longer than handPauseSeconds, ends it, so a push quicker
    // than the window is not read slower for the stillness before it.
    double counts = 0.0;
    double seconds = 0.0;
    double pause = 0.0;  // still readings not yet known to be inside the push
    for (int i = 0; i < motion->filled && seconds + pause < handWindowSeconds; i++) {
        const int at = (motion->next - 1 - i + handSampleCount) % handSampleCount;
        const double span = motion->seconds[at];
        if (motion->counts[at] < 0.0f) {
            break;
        }
        if (motion->counts[at] == 0.0f) {
            pause += span;
            if (pause > handPauseSeconds) {
                break;
            }
            continue;
        }
        seconds += pause;
        pause = 0.0;
        // A reading that reaches past the window counts for its share inside
        // it, as if the hand moved evenly through it. One of no length (a
        // first frame) counts whole.
        const double left = handWindowSeconds - seconds;
        const double share = span > left ? left / span : 1.0;
        counts += motion->counts[at] * share;
        seconds += span * share;
    }
    if (seconds <= 0.0 || counts <= 0.0) {
        return 0.0f;
    }
    return static_cast<float>(counts / seconds);
}
