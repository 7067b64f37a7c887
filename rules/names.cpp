#include "rules/rules.h"

static const char* const poolNames[] = {
    "the cue ball", "the 1", "the 2", "the 3", "the 4", "the 5", "the 6", "the 7", "the 8",
    "the 9", "the 10", "the 11", "the 12", "the 13", "the 14", "the 15"};

static const char* const colourNames[] = {"the black", "the pink", "the blue",
                                          "the brown", "the green", "the yellow"};

const char* ballName(int rules, int ball)
{
    if (ball == 0) {
        return poolNames[0];
    }
    if (rules == rulesSnooker) {
        if (snookerIsRed(ball)) {
            return "a red";
        }
        if (ball >= snookerBlack && ball <= snookerYellow) {
            return colourNames[ball - snookerBlack];
        }
        return "no ball";
    }
    if (ball > 0 && ball <= 15) {
        return poolNames[ball];
    }
    return "no ball";
}
