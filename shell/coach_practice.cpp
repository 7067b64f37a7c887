#include <cmath>

#include "rules/rules.h"
#include "shell/coach.h"
#include "simulation/balls.h"

static int rackUnbroken(const World& w)
{
    World racked = w;
    if (rackBalls(&racked) != 0) {
        return 0;
    }
    for (int k = 0; k < ballCount; k++) {
        const Ball& a = w.balls[k];
        const Ball& b = racked.balls[k];
        if (a.inPlay != b.inPlay || (a.inPlay && (std::fabs(a.position.x - b.position.x) > 1e-3f ||
                                                  std::fabs(a.position.z - b.position.z) > 1e-3f))) {
            return 0;
        }
    }
    return 1;
}

void practiceMatch(const World& w, Match* m)
{
    const int rules = rulesForGameType(w.gameType);
    startMatch(m, rules, "You", "Coach", 1);
    m->onTable = 0;
    for (int k = 1; k < ballCount; k++) {
        if (w.balls[k].inPlay) {
            m->onTable |= 1u << k;
        }
    }
    m->shotInRack = rackUnbroken(w) ? 0 : 1;
    m->ballInHand = handNone;  // practice puts a potted cue ball back itself
    m->choices = 0;
    if (rules == rulesNineBall) {
        for (int k = 1; k < ballCount; k++) {
            if (m->onTable & (1u << k)) {
                m->ballOn = k;
                break;
            }
        }
    } else if (rules == rulesSnooker) {
        // Practice keeps no order: a red while any is left, then the
        // colours from the yellow up.
        m->ballOn = ballOnRed;
        int red = 0;
        for (int k = 1; k < ballCount; k++) {
            red = red || (snookerIsRed(k) && (m->onTable & (1u << k)));
        }
        for (int k = snookerYellow; !red && k >= snookerBlack; k--) {
            if (m->onTable & (1u << k)) {
                m->ballOn = k;
                break;
            }
        }
    }
}
