// Scenes that time the full physics model, for --bench and the benchmarks.
// They need the table, equipment and racks loaded.
#pragma once

#include "simulation/balls.h"

// Cue speed of the timed break, m/s: a firm break as most players give it.
constexpr float benchBreakSpeed = 5.5f;

// The fifteen-ball rack under the full model, the cue ball about to be
// struck straight into it at benchBreakSpeed.
void breakScene(World* w);
// The whole break to rest in one step; 0, or -1 when it did not settle
// within two minutes of play.
int playBreakToRest(World* w);
// The snooker rack with all 22 balls moving, sliding and spinning every
// way, under the full model.
void movingScene(World* w);
