#include <cstring>

#include "opponent/opponent.h"
#include "rules/placement.h"
#include "rules/shot_report.h"

int applyDecision(World* w, Match* m, const TableDef* t, const Decision& d, const Stroke& played,
                  Verdict* v)
{
    const char* why = nullptr;
    const int shooter = m->turn;
    if (d.answer >= 0 && chooseOption(m, d.answer, &why) != 0) {
        return -1;
    }
    if (answerEndsDecision(d.answer)) {
        std::memset(v, 0, sizeof *v);
        v->shooter = shooter;
        v->nextTurn = m->turn;
        v->rackWinner = v->matchWinner = -1;
        if (m->shotInRack == 0) {
            rackForMatch(w, t);
            w->physics = physicsFull;
        }
        return 1;
    }
    if (d.placeCue && placeCueBall(w, m->ballInHand, t, d.cueX, d.cueZ, &why) != 0) {
        return -1;
    }
    ShotReport r;
    playStroke(w, played, &r);
    r.nominated = d.nominated;
    r.calledPocket = d.calledPocket;
    r.pushOut = d.pushOut && pushOutAllowed(m);
    judgeShot(m, &r, v);
    respotBalls(w, v, m->rules, t);
    return 0;
}

int answerEndsDecision(int answer)
{
    return answer == optionPassBack || answer == optionPutBack || answer == optionRebreak ||
           answer == optionBreakerAgain;
}

int playComputerTurn(World* w, World* lastStart, Match* m, const TableDef* t, int level,
                     float noiseScale, AiRandom* r, Decision* d, Verdict* v)
{
    const PlanRequest request{w, m, t, level, noiseScale, nextRandom(r)};
    planTurn(&request, d);
    const Stroke played = noisyStroke(d->stroke, levelNoise(level, noiseScale), r);
    const World start = *w;
    const int applied = applyDecision(w, m, t, *d, played, v);
    if (applied == 1 && d->answer == optionPutBack) {
        *w = *lastStart;
    } else if (applied == 0) {
        *lastStart = start;
    }
    if (m->rackOver && m->winner < 0) {
        startRack(m);
        rackForMatch(w, t);
        w->physics = physicsFull;
    }
    return applied;
}
