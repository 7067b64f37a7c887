// One simulation step with a snooker-sized rack in motion at 60 frames a
// second on a table with cushions and pockets.
#include <benchmark/benchmark.h>

#include <unistd.h>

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
    world.reverseFall = 0;
}

// Steps from the given set-up, which is put back every two seconds of play
// so the balls never settle and potted ones come back.
void runSteps(benchmark::State& state, void (*setUp)())
{
    setUpTable();
    world.gameType = 21;
    frameSeconds = 1.0f / 60.0f;
    setUp();
    int frame = 0;
    double clicks = 0.0;  // the set-up clears the counts
    for (auto _ : state) {
        stepWorld();
        benchmark::DoNotOptimize(world.balls[0].position);
        if (++frame == 120) {
            state.PauseTiming();
            clicks += soundRequests[soundClick];
            setUp();
            frame = 0;
            state.ResumeTiming();
        }
    }
    clicks += soundRequests[soundClick];
    state.counters["clicks/step"] =
        benchmark::Counter(clicks / static_cast<double>(state.iterations()));
}

void simulationStepSnooker(benchmark::State& state)
{
    runSteps(state, rackInMotion);
}
BENCHMARK(simulationStepSnooker);

// The break: a triangle of 15 with the colours about, cue ball struck hard
// into it, replayed every two seconds. Most contacts of a game happen here.
void rackBreak()
{
    resetBalls();
    const float pitch = diameter + 0.0005f;
    int k = 1;
    for (int row = 0; row < 5; row++) {
        for (int i = 0; i <= row; i++) {
            placeBall(k++, 0.4f + row * pitch * 0.8660254f, (i - row * 0.5f) * pitch);
        }
    }
    for (; k < 22; k++) {
        placeBall(k, -0.6f + 0.2f * static_cast<float>(k - 16), 0.3f);
    }
    placeBall(0, -0.5f, 0.002f, 1, 0, 9.0f);
    cueOffset = radius + 0.1f;
}

void simulationStepBreak(benchmark::State& state)
{
    runSteps(state, rackBreak);
}
BENCHMARK(simulationStepBreak);

// The same motion on the nine-foot table's own cushions, jaws and pockets,
// where the cost of the cushion segments shows.
void simulationStepTableFiles(benchmark::State& state)
{
    setUpTable();
    char cwd[4096];
    if (!getcwd(cwd, sizeof cwd) || chdir(BAIZE_SOURCE_DATA) != 0) {
        state.SkipWithError("no data directory");
        return;
    }
    tableIndex = 1;
    const int status = loadTableFiles();
    tableIndex = 0;
    if (chdir(cwd) != 0 || status != 0) {
        state.SkipWithError("the table files of table 1 did not load");
        return;
    }
    world.gameType = 21;
    frameSeconds = 1.0f / 60.0f;
    rackInMotion();
    int frame = 0;
    double inPlay = 0.0;  // pots change the work left: count what stays
    for (auto _ : state) {
        stepWorld();
        benchmark::DoNotOptimize(world.balls[0].position);
        if (++frame == 120) {
            state.PauseTiming();
            for (const Ball& b : world.balls) {
                inPlay += b.inPlay;
            }
            rackInMotion();
            frame = 0;
            state.ResumeTiming();
        }
    }
    const double rounds = static_cast<double>(state.iterations() / 120);
    state.counters["inPlay"] = benchmark::Counter(rounds > 0 ? inPlay / rounds : 0.0);
}
BENCHMARK(simulationStepTableFiles);

}  // namespace

BENCHMARK_MAIN();
