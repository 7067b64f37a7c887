// A hunt for balls left at rest over a side pocket's hole: random shots of
// one ball toward the side pockets of every table (classic physics), run to
// rest. Each ball at rest is measured against the side pockets: its centre
// must lie outside the hole the table model draws, as the step catches every
// ball whose centre is over the hole. Prints the counts and the nearest
// centres. Run by hand; not part of `make test`.
//
// usage: baize_side_pocket_hunt DATA_DIR [SHOTS_PER_TABLE] [SEED]
#include <unistd.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>

#include "shell/app.h"
#include "shell/keys.h"
#include "simulation/balls.h"
#include "tabledata/content_files.h"
#include "simulation/simulation.h"
#include "tabledata/racks.h"
#include "tabledata/tables.h"
#include "../unit/test_rng.h"

namespace {

float holeRadiusDrawn()
{
    return tableHoleRadius(table);
}

}  // namespace

int main(int argc, char** argv)
{
    if (argc < 2 || chdir(argv[1]) != 0) {
        std::fprintf(stderr, "usage: baize_side_pocket_hunt DATA_DIR [SHOTS_PER_TABLE] [SEED]\n");
        return 2;
    }
    const long shots = argc > 2 ? std::atol(argv[2]) : 2000;
    Rng rng{argc > 3 ? std::strtoull(argv[3], nullptr, 10) : 20261213ull};
    world.gameType = 15;
    if (loadEquipmentFiles() != 0) {
        std::fprintf(stderr, "baize_side_pocket_hunt: cannot load the data in %s\n", argv[1]);
        return 2;
    }
    loadRacks();
    int found = 0;
    for (int t = 0; t < tableModelCount; t++) {
        tableIndex = t;
        if (reloadTable() != 0) {
            return 2;
        }
        long rests = 0, overDrawn = 0, overCatch = 0, sidePots = 0, nearMouth = 0;
        float nearest = 1e9f;
        for (long s = 0; s < shots; s++) {
            rackBalls(&world);
            // A side pocket: the ones nearest x = 0.
            int side = -1;
            for (int i = 0; i < table.pocketCount; i++) {
                if (std::fabs(table.pockets[i].x) < 0.01f && (side < 0 || rng.next() % 2)) {
                    side = i;
                }
            }
            const Pocket& p = table.pockets[side];
            // Half the shots play the cue ball from anywhere; half start it
            // near the mouth, slowly, where a dying ball stops.
            Ball& ball = world.balls[0];
            const float zEdge = p.z > 0 ? table.tableExtentZ * 0.5f : tableLowerZ(t, table);
            if (s % 2) {
                ball.position.x = rng.uniform(-0.3f, 0.3f);
                ball.position.z = zEdge - (p.z > 0 ? 1.0f : -1.0f) * rng.uniform(0.03f, 0.3f);
            }
            const float aimX = p.x + rng.uniform(-0.12f, 0.12f);
            const float dx = aimX - ball.position.x, dz = zEdge - ball.position.z;
            const float len = std::sqrt(dx * dx + dz * dz);
            ball.direction = Vec3{dx / len, 0.0f, dz / len};
            ball.speed = s % 2 ? rng.uniform(0.05f, 1.0f) : rng.uniform(0.3f, 4.0f);
            static StepEvents events;
            for (int f = 0; f < 20000; f++) {
                const StepInput input{1.0f / 60.0f, 2.0f * ballRadius, 0.0f};
                events.count = 0;
                simulationStep(&world, &input, &events);
                for (int e = 0; e < events.count; e++) {
                    sidePots += events.list[e].kind == stepPot;
                }
                if (world.tableAtRest) {
                    break;
                }
            }
            for (int k = 0; k < ballCount; k++) {
                const Ball& b = world.balls[k];
                if (!b.inPlay || b.falling) {
                    continue;
                }
                rests++;
                for (int i = 0; i < table.pocketCount; i++) {
                    if (std::fabs(table.pockets[i].x) >= 0.01f) {
                        continue;
                    }
                    const float d = std::hypot(b.position.x - table.pockets[i].x,
                                               b.position.z - table.pockets[i].z);
                    nearest = d < nearest ? d : nearest;
                    nearMouth += d < holeRadiusDrawn() + ballRadius;
                    if (d <= holeRadiusDrawn()) {
                        overDrawn++;
                        if (found++ < 5) {
                            std::printf("table %d: ball %d at rest at (%.4f, %.4f), %.4f from side "
                                        "pocket %d (catch %.4f, hole drawn %.4f)\n",
                                        t, k, b.position.x, b.position.z, d, i,
                                        table.pocketRadius, holeRadiusDrawn());
                        }
                    }
                    overCatch += d <= table.pocketRadius;
                }
            }
        }
        std::printf("table %d: %ld shots, %ld pots, %ld balls at rest, %ld within a ball of a side "
                    "hole, %ld over the drawn hole (radius %.4f), %ld within the catch radius "
                    "(%.4f); nearest centre %.4f\n",
                    t, shots, sidePots, rests, nearMouth, overDrawn, holeRadiusDrawn(), overCatch,
                    table.pocketRadius, nearest);
    }
    return found ? 1 : 0;
}
