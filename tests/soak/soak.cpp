// A long soak of the simulation on the real tables and racks: random strokes,
// game and table keys (F1-F3, T, G) and frame times from 0 to 2.5 s. After
// every step each value must be finite and each ball in play inside its
// rectangle or falling. Counts how often two balls are left overlapping when
// the table comes to rest, by the longest frame of that shot, and watches
// peak memory. Run with `make soak`; not part of `make test`.
//
// usage: baize_soak DATA_DIR [FRAMES] [SEED]
#include <sys/resource.h>
#include <unistd.h>

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "common/status.h"
#include "platform/platform.h"
#include "shell/app.h"
#include "shell/keys.h"
#include "shell/mouse.h"
#include "simulation/balls.h"
#include "simulation/simulation.h"
#include "tabledata/racks.h"
#include "tabledata/tables.h"
#include "../unit/test_rng.h"

namespace {

// The one place that calls the simulation, so a change of its signature
// touches only this function.
void stepOnce(float dt)
{
    frameSeconds = dt;
    const StepInput input{dt, cueOffset, strokeSpeed};
    simulationStep(&world, &input, nullptr);
}

bool finite(const Vec3& v)
{
    return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z);
}

bool ballFinite(const Ball& b)
{
    if (!finite(b.position) || !finite(b.direction) || !std::isfinite(b.speed)) {
        return false;
    }
    for (int r = 0; r < 4; r++) {
        for (int c = 0; c < 4; c++) {
            if (!std::isfinite(b.orientation.m[r][c])) {
                return false;
            }
        }
    }
    return true;
}

// How far a ball centre lies outside the rectangle it is kept in, 0 inside.
// Balls are kept in before the contacts of a step, which can carry them on
// by part of a frame's travel.
float beyondBounds(const Ball& b)
{
    const float lowZ = tableLowerZ(tableIndex, table);
    const float ex = std::fabs(b.position.x) - table.tableExtentX * 0.5f;
    const float ez = b.position.z > 0.0f ? b.position.z - table.tableExtentZ * 0.5f
                                         : lowZ - b.position.z;
    const float worst = ex > ez ? ex : ez;
    return worst > 0.0f ? worst : 0.0f;
}

// Pairs overlapping at the previous rest: an overlap is counted for the
// shot that made it, not again for every later shot that leaves it alone.
bool overlapBefore[ballCount][ballCount];

int newOverlappingPairs(int verbose)
{
    int pairs = 0;
    for (int j = 0; j < ballCount; j++) {
        for (int k = j + 1; k < ballCount; k++) {
            const Ball& a = world.balls[j];
            const Ball& b = world.balls[k];
            bool& before = overlapBefore[j][k];
            const bool was = before;
            before = false;
            if (!a.inPlay || !b.inPlay || a.falling || b.falling) {
                continue;
            }
            const float dx = a.position.x - b.position.x, dz = a.position.z - b.position.z;
            before = std::sqrt(dx * dx + dz * dz) < ballDiameter * 0.999f;
            if (before && !was) {
                if (verbose) {
                    std::printf("  balls %d and %d %.5f apart (game %d, table %d, G %d)\n", j, k,
                                static_cast<double>(std::sqrt(dx * dx + dz * dz)),
                                static_cast<int>(world.gameType), static_cast<int>(tableIndex),
                                static_cast<int>(world.reverseFall));
                }
                pairs++;
            }
        }
    }
    return pairs;
}

long peakKilobytes()
{
    struct rusage usage;
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_maxrss;
}

// Longest frame of a shot, in these classes.
const float dtClasses[] = {0.1f, 0.5f, 1.0f, 2.5f};
constexpr int dtClassCount = 4;

int dtClass(float dt)
{
    for (int i = 0; i < dtClassCount; i++) {
        if (dt < dtClasses[i] || i == dtClassCount - 1) {
            return i;
        }
    }
    return dtClassCount - 1;
}

}  // namespace

int main(int argc, char** argv)
{
    if (argc < 2 || chdir(argv[1]) != 0) {
        std::fprintf(stderr, "usage: baize_soak DATA_DIR [FRAMES] [SEED]\n");
        return 2;
    }
    const long long frames = argc > 2 ? std::atoll(argv[2]) : 1000000;
    Rng rng{argc > 3 ? std::strtoull(argv[3], nullptr, 10) : 20261212ull};
    world.gameType = 15;
    if (loadEquipmentFiles() != 0 || (loadRacks(), rackBalls(&world)) != 0) {
        std::fprintf(stderr, "baize_soak: cannot load the data in %s\n", argv[1]);
        return 2;
    }
    long long nonFinite = 0, outside = 0, strokes = 0, keys = 0, rests = 0;
    long long overlapRests[dtClassCount] = {}, restsByClass[dtClassCount] = {};
    long long framesByClass[dtClassCount] = {};
    long long beyondFrames[dtClassCount] = {};  // balls past the rectangle after a step
    float worstBeyond[dtClassCount] = {};
    float longestFrame = 0.0f;  // of the shot in progress
    int wasAtRest = world.tableAtRest;
    long peakAtTenth = 0;
    const int keyChoices[] = {vkF1, vkF2, vkF3, vkT, vkG};

    for (long long frame = 0; frame < frames; frame++) {
        const uint32_t pick = rng.next() % 1000;
        if (pick < 2) {
            const int key = keyChoices[rng.next() % 5];
            handleKeyDown(key);
            if (key != vkG) {
                std::memset(overlapBefore, 0, sizeof overlapBefore);  // racked anew
            }
            keys++;
            longestFrame = 0.0f;
        }
        // A stroke whenever the table rests, half the time; else the cue waits.
        if (world.tableAtRest && rng.next() % 2 == 0) {
            const float angle = rng.uniform(-3.1415927f, 3.1415927f);
            world.cueTipOffset = Vec3{std::cos(angle) * 0.1f, 0.0f, std::sin(angle) * 0.1f};
            cueOffset = ballRadius * 0.8f;
            strokeSpeed = rng.uniform(0.0f, 150.0f);
            strokes++;
            longestFrame = 0.0f;
        } else {
            cueOffset = ballRadius + cueRestOffset;
        }
        // Mostly ordinary frames; now and then a long one (a stall).
        const uint32_t kind = rng.next() % 100;
        const float dt = kind == 0 ? rng.uniform(0.1f, 2.5f)
                         : kind < 3 ? 0.0f
                                    : rng.uniform(0.001f, 0.1f);
        framesByClass[dtClass(dt)]++;
        longestFrame = dt > longestFrame ? dt : longestFrame;
        float energy = 0.0f;
        for (int k = 0; k < ballCount; k++) {
            energy += world.balls[k].inPlay ? world.balls[k].speed * world.balls[k].speed : 0.0f;
        }
        stepOnce(dt);
        // Contacts only trade speed, so no ball outruns all the speed there
        // was, the stroke's and what gravity gave the falling ones.
        const float fastest = std::sqrt(energy) + 150.0f / 7.0f + 9.8f * dt * ballCount;
        const float reach = 5.0f * fastest * dt + 1e-4f;

        for (int k = 0; k < ballCount; k++) {
            const Ball& b = world.balls[k];
            if (!ballFinite(b)) {
                if (nonFinite++ < 5) {
                    std::printf("frame %lld: ball %d not finite\n", frame, k);
                }
            } else if (b.inPlay && !b.falling) {
                const float beyond = beyondBounds(b);
                if (beyond > 1e-4f) {
                    beyondFrames[dtClass(dt)]++;
                    worstBeyond[dtClass(dt)] = beyond > worstBeyond[dtClass(dt)]
                                                   ? beyond
                                                   : worstBeyond[dtClass(dt)];
                }
                if (beyond > reach && outside++ < 5) {
                    std::printf("frame %lld: ball %d outside table %d at %g,%g\n", frame, k,
                                static_cast<int>(tableIndex), b.position.x, b.position.z);
                }
            }
        }
        if (world.tableAtRest && !wasAtRest) {
            rests++;
            restsByClass[dtClass(longestFrame)]++;
            const int shown = overlapRests[dtClass(longestFrame)] < 3;
            if (newOverlappingPairs(shown) > 0) {
                if (shown) {
                    std::printf("frame %lld: the rest above, longest frame %.3f s\n", frame,
                                static_cast<double>(longestFrame));
                }
                overlapRests[dtClass(longestFrame)]++;
            }
            longestFrame = 0.0f;
        }
        wasAtRest = world.tableAtRest;
        if (frame == frames / 10) {
            peakAtTenth = peakKilobytes();
        }
    }

    std::printf("frames %lld, strokes %lld, keys %lld, shots come to rest %lld\n", frames,
                strokes, keys, rests);
    std::printf("values not finite: %lld; balls in play outside their bounds: %lld\n",
                nonFinite, outside);
    std::printf("frames by frame time: <0.1 s %lld, 0.1-0.5 s %lld, 0.5-1 s %lld, 1-2.5 s %lld\n",
                framesByClass[0], framesByClass[1], framesByClass[2], framesByClass[3]);
    static const char* const names[dtClassCount] = {"< 0.1 s", "0.1-0.5 s", "0.5-1 s",
                                                    "1-2.5 s"};
    for (int i = 0; i < dtClassCount; i++) {
        std::printf("longest frame %-9s: %lld rests, %lld left balls newly overlapping\n", names[i],
                    restsByClass[i], overlapRests[i]);
    }
    for (int i = 0; i < dtClassCount; i++) {
        std::printf("frame time %-9s: %lld ball-steps ended past the rectangle, at most %.4f\n",
                    names[i], beyondFrames[i], static_cast<double>(worstBeyond[i]));
    }
    const long peak = peakKilobytes();
    std::printf("peak memory: %ld KiB at a tenth, %ld KiB at the end\n", peakAtTenth, peak);
    const bool ok = nonFinite == 0 && outside == 0 && overlapRests[0] == 0 &&
                    peak <= peakAtTenth + 1024;
    std::printf("%s\n", ok ? "soak: ok" : "soak: FAILED");
    return ok ? 0 : 1;
}
