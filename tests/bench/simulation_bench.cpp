// One simulation step with a snooker-sized rack in motion at 60 frames a
// second on a table with cushions and pockets.
#include <benchmark/benchmark.h>

#include <cmath>

#include "../unit/sim_fixture.h"

using namespace simfixture;

namespace {

// 22 balls spread over the table, all moving in assorted directions.
void rackInMotion()
{
    resetBalls();
    for (int k = 0; k < 22; k++) {
        const float x = -0.8f + 0.16f * static_cast<float>(k % 11);
        const float z = k < 11 ? -0.2f : 0.2f;
        const float angle = 0.7f * static_cast<float>(k) + 0.3f;
        placeBall(k, x, z, std::cos(angle), std::sin(angle), 1.5f + 0.1f * static_cast<float>(k));
    }
    cueOffset = radius + 0.1f;
    reverseFall = 0;
}

void simulationStepSnooker(benchmark::State& state)
{
    setUpTable();
    gameType = 21;
    frameSeconds = 1.0f / 60.0f;
    rackInMotion();
    int frame = 0;
    for (auto _ : state) {
        simulationStep();
        benchmark::DoNotOptimize(balls[0].position);
        // Two seconds of play, then the same break again, so the balls
        // never settle and potted ones come back.
        if (++frame == 120) {
            state.PauseTiming();
            rackInMotion();
            frame = 0;
            state.ResumeTiming();
        }
    }
    state.counters["clicks/step"] = benchmark::Counter(
        static_cast<double>(soundRequests[soundClick]) / static_cast<double>(state.iterations()));
}
BENCHMARK(simulationStepSnooker);

}  // namespace

BENCHMARK_MAIN();
