#include "shell/think_bench.h"

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <thread>
#include <vector>

#include "opponent/opponent.h"
#include "platform/platform.h"
#include "shell/coach.h"
#include "shell/game_frame.h"
#include "shell/mouse.h"
#include "shell/worker_priority.h"
#include "tabledata/tables.h"

#ifndef BAIZE_NO_THREADS

namespace {

const int aimFrames = 240;

struct Thinker {
    World world;
    Match match;
    int nice;
    std::atomic<int> stop{0};
    int plans = 0;
};

// Plans level-5 turns with ball in hand, one after another, as a computer
// that never stops thinking.
void thinkAlong(Thinker* t)
{
    setThreadNice(t->nice);
    for (uint64_t seed = 1; !t->stop.load(); seed++) {
        const PlanRequest request{&t->world, &t->match, &table, maxAiLevel, 1.0f, seed};
        Decision d;
        planTurn(&request, &d);
        t->plans++;
    }
}

// Aiming frames, the camera turning round the cue ball; frames a second.
double aimingFps()
{
    std::vector<double> times;
    for (int f = 0; f < aimFrames; f++) {
        applyMouseReading(2.0f, 0.0f);
        const uint64_t start = platformCounter();
        playFrame();
        times.push_back(static_cast<double>(platformCounter() - start) /
                        static_cast<double>(platformCounterFrequency()));
    }
    double total = 0;
    for (double s : times) {
        total += s;
    }
    return static_cast<double>(times.size()) / total;
}

double loadAverage()
{
    double load = -1;
    if (FILE* f = std::fopen("/proc/loadavg", "r")) {
        if (std::fscanf(f, "%lf", &load) != 1) {
            load = -1;
        }
        std::fclose(f);
    }
    return load;
}

}  // namespace

void printThinkingBench()
{
    // The table as the bench's break left it, the cue ball in hand: the
    // heaviest kind of decision.
    const int nices[] = {workerNice, 0, 19};
    const int kinds = 1 + static_cast<int>(sizeof nices / sizeof nices[0]);
    double fps[4] = {};
    int plans[4] = {};
    const double loadBefore = loadAverage();
    // Two rounds, alternating, so a busy machine weighs on each alike.
    for (int round = 0; round < 2; round++) {
        for (int k = 0; k < kinds; k++) {
            if (k == 0) {
                fps[0] += aimingFps() / 2;
                continue;
            }
            Thinker t;
            t.world = world;
            t.world.physics = physicsFull;
            practiceMatch(t.world, &t.match);
            t.match.ballInHand = handAnywhere;
            t.match.shotInRack = 1;
            t.nice = nices[k - 1];
            std::thread worker(thinkAlong, &t);
            fps[k] += aimingFps() / 2;
            t.stop.store(1);
            worker.join();
            plans[k] += t.plans;
        }
    }
    std::printf("bench: aiming %.1f fps alone; while the computer thinks %.1f fps at niceness %d "
                "(%d plans), %.1f fps at 0 (%d plans), %.1f fps at 19 (%d plans); load average "
                "%.2f before, %.2f after; %u cores\n",
                fps[0], fps[1], nices[0], plans[1], fps[2], plans[2], fps[3], plans[3], loadBefore,
                loadAverage(), std::thread::hardware_concurrency());
}

#else

void printThinkingBench()
{
    std::printf("bench: no worker thread here: the computer thinks within the frame\n");
}

#endif
