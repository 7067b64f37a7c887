#include "shell/physics_bench.h"

#include <cmath>

#include "simulation/simulation.h"
#include "tabledata/tables.h"

static void rackForFullModel(World* w, GameType type)
{
    w->gameType = type;
    rackBalls(w);
    w->physics = physicsFull;
    w->tableAtRest = 1;
    w->reverseFall = 0;
}

void breakScene(World* w)
{
    rackForFullModel(w, 15);
    w->cueTipOffset = Vec3{-1.0f, 0.0f, 0.0f};
}

int playBreakToRest(World* w)
{
    StepInput input{120.0f, 0.0f, benchBreakSpeed * 7.0f};
    simulationStep(w, &input, nullptr);
    return w->tableAtRest ? 0 : -1;
}

void movingScene(World* w)
{
    rackForFullModel(w, 21);
    w->tableAtRest = 0;
    for (int k = 0; k < 22; k++) {
        Ball& b = w->balls[k];
        const float angle = 0.7f * static_cast<float>(k) + 0.3f;
        b.direction = Vec3{std::cos(angle), 0.0f, std::sin(angle)};
        b.speed = 1.5f + 0.1f * static_cast<float>(k);
        b.spin = Vec3{20.0f * std::sin(1.3f * k), 10.0f * std::cos(0.9f * k), -15.0f};
        b.motion = motionSliding;
    }
}
