#include "opponent/opponent.h"
#include "rules/placement.h"
#include "rules/shot_report.h"

int applyDecision(World* w, Match* m, const TableDef* t, const Decision& d, const Stroke& played,
                  Verdict* v)
{
    const char* why = nullptr;
    if (d.answer >= 0 && chooseOption(m, d.answer, &why) != 0) {
        return -1;
    }
    if (d.placeCue && placeCueBall(w, m->ballInHand, t, d.cueX, d.cueZ, &why) != 0) {
        return -1;
    }
    ShotReport r;
    playStroke(w, played, &r);
    r.nominated = d.nominated;
    r.calledPocket = d.calledPocket;
    r.pushOut = 0;
    judgeShot(m, &r, v);
    respotBalls(w, v, m->rules, t);
    return 0;
}

void playComputerTurn(World* w, Match* m, const TableDef* t, int level, float noiseScale,
                      AiRandom* r, Decision* d, Verdict* v)
{
    const PlanRequest request{w, m, t, level, noiseScale, nextRandom(r)};
    planTurn(&request, d);
    const Stroke played = noisyStroke(d->stroke, levelNoise(level, noiseScale), r);
    applyDecision(w, m, t, *d, played, v);
    if (m->rackOver && m->winner < 0) {
        startRack(m);
        rackForMatch(w, t);
        w->physics = physicsFull;
    }
}
