#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <vector>

#include "opponent/geometry.h"
#include "opponent/opponent.h"
#include "rules/placement.h"
#include "shell/computer.h"
#include "simulation/balls.h"
#include "tabledata/tables.h"

namespace {

constexpr int maxShotsPerLayout = 60;

float uniform(AiRandom* r)
{
    return static_cast<float>(nextRandom(r) >> 40) / 16777216.0f;
}

// Scatters the object balls of the rack over the cloth, apart and clear of
// the pockets; the cue ball waits for the hand.
void scatter(World* w, Match* m, AiRandom* r)
{
    float halfX, halfZ;
    railHalves(table, &halfX, &halfZ);
    halfX -= 2.0f * ballRadius;
    halfZ -= 2.0f * ballRadius;
    m->onTable = 0;
    for (int k = 1; k < ballCount; k++) {
        Ball& b = w->balls[k];
        if (!b.inPlay) {
            continue;
        }
        for (int tries = 0; tries < 1000; tries++) {
            const float x = (2.0f * uniform(r) - 1.0f) * halfX, z = (2.0f * uniform(r) - 1.0f) * halfZ;
            bool free = true;
            for (int p = 0; p < table.pocketCount && p < maxPockets && free; p++) {
                free = std::hypot(table.pockets[p].x - x, table.pockets[p].z - z) >
                       table.pocketRadius + 2.0f * ballRadius;
            }
            for (int j = 1; j < k && free; j++) {
                free = !w->balls[j].inPlay || std::hypot(w->balls[j].position.x - x,
                                                         w->balls[j].position.z - z) >
                                                  2.2f * ballRadius;
            }
            if (free) {
                b.position = Vec3{x, restHeight(), z};
                break;
            }
        }
        m->onTable |= 1u << k;
    }
    w->balls[0].position = Vec3{2.0f * table.tableExtentX, restHeight(), 0.0f};
}

double percentile(std::vector<double> v, double share)
{
    if (v.empty()) {
        return 0.0;
    }
    std::sort(v.begin(), v.end());
    const size_t i = static_cast<size_t>(share * static_cast<double>(v.size() - 1) + 0.5);
    return v[i];
}

}  // namespace

int runComputerBench()
{
    const int rules = rulesForGameType(world.gameType);
    if (rules == rulesNone) {
        std::fprintf(stderr, "baize: --ai-bench needs a game with rules\n");
        return -1;
    }
    const ComputerSetup& c = computerSetup;
    AiRandom random{c.seed * 7919u + 17u};
    int runOuts = 0, shots = 0, made = 0, fouls = 0, points = 0;
    std::vector<double> decisionMs;
    for (int layout = 0; layout < c.benchLayouts; layout++) {
        World w = world;
        Match m;
        startMatch(&m, rules, "A", "B", 1);
        rackForMatch(&w, &table);
        w.physics = physicsFull;
        if (rules == rulesSnooker) {
            // The reds spread as after an opening, the colours on their spots.
            for (int k = 1; k < ballCount; k++) {
                if (!snookerIsRed(k)) {
                    w.balls[k].inPlay = 0;
                }
            }
            scatter(&w, &m, &random);
            for (int k = 1; k < ballCount; k++) {
                if (!snookerIsRed(k)) {
                    w.balls[k].inPlay = 1;
                    m.onTable |= 1u << k;
                }
            }
            World spotted = world;
            rackForMatch(&spotted, &table);
            for (int k = 1; k < ballCount; k++) {
                if (!snookerIsRed(k)) {
                    w.balls[k].position = spotted.balls[k].position;
                }
            }
        } else {
            scatter(&w, &m, &random);
        }
        m.shotInRack = 1;
        m.choices = 0;
        m.ballInHand = rules == rulesSnooker ? handInD : handAnywhere;
        for (int turn = 0; turn < maxShotsPerLayout; turn++) {
            Decision d;
            Verdict v;
            const int before = m.scores[0];
            const auto start = std::chrono::steady_clock::now();
            const PlanRequest request{&w, &m, &table, c.benchLevel, c.noiseScale, nextRandom(&random)};
            planTurn(&request, &d);
            decisionMs.push_back(
                std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start)
                    .count());
            const Stroke played = noisyStroke(d.stroke, levelNoise(c.benchLevel, c.noiseScale), &random);
            if (applyDecision(&w, &m, &table, d, played, &v) != 0) {
                fouls++;
                break;
            }
            shots++;
            points += rules == rulesSnooker && !v.foul ? m.scores[0] - before : 0;
            if (v.foul) {
                fouls++;
                break;
            }
            if (v.rackWinner == 0 || (rules == rulesSnooker && m.onTable == 0)) {
                made++;
                runOuts++;
                break;
            }
            if (v.nextTurn != 0) {
                break;
            }
            made++;
        }
    }
    std::printf("{\"game\": \"%s\", \"level\": %d, \"noise\": %g, \"seed\": %llu, \"layouts\": %d, "
                "\"runOuts\": %d, \"shots\": %d, \"made\": %d, \"fouls\": %d, ",
                rulesName(rules), c.benchLevel, static_cast<double>(c.noiseScale),
                static_cast<unsigned long long>(c.seed), c.benchLayouts, runOuts, shots, made, fouls);
    if (rules == rulesSnooker) {
        std::printf("\"meanBreak\": %.2f, ", static_cast<double>(points) / c.benchLayouts);
    }
    std::printf("\"decisionMs\": {\"median\": %.1f, \"p95\": %.1f, \"max\": %.1f}}\n",
                percentile(decisionMs, 0.5), percentile(decisionMs, 0.95),
                percentile(decisionMs, 1.0));
    std::fflush(stdout);
    return 0;
}
