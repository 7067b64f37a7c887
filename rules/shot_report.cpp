#include "rules/shot_report.h"

#include <cstring>

static uint32_t ballsOnTable(const World* w, Vec3* centres)
{
    uint32_t mask = 0;
    for (int k = 0; k < ballCount; k++) {
        const Ball& b = w->balls[k];
        centres[k] = b.position;
        if (b.inPlay && !b.falling) {
            mask |= 1u << k;
        }
    }
    return mask;
}

void beginShotReport(ShotReport* r, const World* w)
{
    std::memset(r, 0, sizeof *r);
    r->firstContact = -1;
    r->nominated = -1;
    r->calledPocket = -1;
    r->beforeOnTable = ballsOnTable(w, r->before);
}

void addShotEvents(ShotReport* r, const StepEvents* events, const World* w)
{
    for (int i = 0; i < events->count; i++) {
        const StepEvent& e = events->list[i];
        if (e.ball >= ballCount) {
            continue;
        }
        switch (e.kind) {
        case stepClick:
            if (r->firstContact < 0 && (e.ball == 0 || e.other == 0)) {
                r->firstContact = e.ball == 0 ? e.other : e.ball;
            }
            break;
        case stepBounce:
            // A ball lying against a cushion sets off a bounce every frame;
            // only one that moves reaches the cushion. The full model gives
            // the impact's speed, as the ball may rest by the step's end.
            if (e.speed > 0.0f || w->balls[e.ball].speed > 0.0f) {
                if (r->firstContact < 0) {
                    r->cushionBefore |= 1u << e.ball;
                } else {
                    r->cushionAfter |= 1u << e.ball;
                }
            }
            break;
        case stepPot:
            if (r->potCount < ballCount) {
                ShotPot& p = r->pots[r->potCount++];
                p.ball = static_cast<int8_t>(e.ball);
                p.pocket = e.other == noPocket ? -1 : static_cast<int8_t>(e.other);
            }
            if (e.ball == 0) {
                r->cuePotted = 1;
            }
            break;
        default:
            break;
        }
    }
}

void endShotReport(ShotReport* r, const World* w)
{
    r->afterOnTable = ballsOnTable(w, r->after);
    const uint32_t objects = (r->cushionBefore | r->cushionAfter) & ~1u;
    r->breakCushionBalls = __builtin_popcount(objects);
}
