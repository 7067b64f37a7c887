// The full physics model: one frame's step with 22 balls moving, and a
// whole break simulated to rest, on the shipped table 0 and its racks.
#include <benchmark/benchmark.h>

#include <unistd.h>

#include "shell/physics_bench.h"
#include "simulation/simulation.h"
#include "tabledata/racks.h"
#include "tabledata/tables.h"

namespace {

bool loadShippedData(benchmark::State& state)
{
    char cwd[4096];
    if (!getcwd(cwd, sizeof cwd) || chdir(BAIZE_SOURCE_DATA) != 0) {
        state.SkipWithError("no data directory");
        return false;
    }
    tableIndex = 0;
    const int status = loadEquipmentFiles() | loadRacks();
    if (chdir(cwd) != 0 || status != 0) {
        state.SkipWithError("the data files did not load");
        return false;
    }
    return true;
}

World scene;

void fullStepTwentyTwoMoving(benchmark::State& state)
{
    if (!loadShippedData(state)) {
        return;
    }
    movingScene(&scene);
    int frame = 0;
    for (auto _ : state) {
        const StepInput input{1.0f / 60.0f, 1.0f, 0.0f};
        simulationStep(&scene, &input, nullptr);
        benchmark::DoNotOptimize(scene.balls[0].position);
        if (++frame == 30) {
            state.PauseTiming();
            movingScene(&scene);
            frame = 0;
            state.ResumeTiming();
        }
    }
}
BENCHMARK(fullStepTwentyTwoMoving);

void fullBreakToRest(benchmark::State& state)
{
    if (!loadShippedData(state)) {
        return;
    }
    for (auto _ : state) {
        state.PauseTiming();
        breakScene(&scene);
        state.ResumeTiming();
        if (playBreakToRest(&scene) != 0) {
            state.SkipWithError("the break did not come to rest");
            return;
        }
        benchmark::DoNotOptimize(scene.balls[0].position);
    }
    state.SetLabel("table 0, fifteen-ball rack");
}
BENCHMARK(fullBreakToRest)->Unit(benchmark::kMillisecond);

}  // namespace
