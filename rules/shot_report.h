// Building a shot's report from the events of the steps it took.
#pragma once

#include "rules/rules.h"
#include "simulation/simulation.h"

// At the strike: a clear report that keeps where every ball stands. The
// caller adds the declarations (nomination, called pocket, push out) after.
void beginShotReport(ShotReport* r, const World* w);
// The events of each step while the balls run, with the world after it.
void addShotEvents(ShotReport* r, const StepEvents* events, const World* w);
// At rest: where the balls stopped, and the count of object balls that
// reached a cushion.
void endShotReport(ShotReport* r, const World* w);
