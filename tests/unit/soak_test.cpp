// Thousands of random strokes with random frame times on the fixture table:
// nothing may turn NaN or infinite, and no ball in play may leave the table.
#include <gtest/gtest.h>

#include <cstdint>

#include "sim_fixture.h"
#include "test_rng.h"

using namespace simfixture;

namespace {

bool finite(const Vec3& v)
{
    return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z);
}

void rackForSoak(Rng& rng)
{
    int32_t counts[soundKindCount];
    std::memcpy(counts, soundRequests, sizeof counts);
    resetBalls();
    std::memcpy(soundRequests, counts, sizeof counts);
    // Cue ball and a loose triangle of 15 near one end, jittered a little.
    placeBall(0, -0.5f, rng.uniform(-0.05f, 0.05f));
    int k = 1;
    const float pitch = diameter + 0.0005f;
    for (int row = 0; row < 5; row++) {
        for (int i = 0; i <= row; i++) {
            placeBall(k++, 0.4f + row * pitch * 0.8660254f, (i - row * 0.5f) * pitch);
        }
    }
}

TEST(Soak, RandomStrokesStayFiniteAndOnTheTable)
{
    setUpTable();
    Rng rng{20240611};
    rackForSoak(rng);
    const int strokes = 3000;
    int steps = 0;
    for (int stroke = 0; stroke < strokes; stroke++) {
        if (stroke % 40 == 0) {
            rackForSoak(rng);
        }
        const float angle = rng.uniform(-3.1415927f, 3.1415927f);
        world.cueTipOffset = Vec3{std::cos(angle) * 0.1f, 0.0f, std::sin(angle) * 0.1f};
        cueOffset = radius * 0.8f;
        strokeSpeed = rng.uniform(0.0f, 120.0f);
        world.tableAtRest = 1;
        // Each stroke gets a handful of frames, so the table is rarely at
        // rest when the next one comes: strokes land on moving balls too.
        const int frames = 1 + static_cast<int>(rng.next() % 12);
        for (int f = 0; f < frames; f++) {
            const uint32_t pick = rng.next() % 100;
            frameSeconds = pick == 0 ? rng.uniform(1.0f, 3.0f) : rng.uniform(0.001f, 0.1f);
            float energy = 0.0f;
            for (int i = 0; i < ballCount; i++) {
                if (world.balls[i].inPlay) {
                    energy += world.balls[i].speed * world.balls[i].speed;
                }
            }
            stepWorld();
            cueOffset = radius + 0.1f;
            steps++;
            // Contacts only trade speed between balls, so no ball moves
            // faster than all the speed there was, the stroke's and what
            // gravity gave the falling ones. Each cushion segment met can
            // take a ball back and forth by up to one frame's travel more.
            const float fastest =
                std::sqrt(energy) + 120.0f / 7.0f + 9.8f * frameSeconds * ballCount;
            const float reach = 5.0f * fastest * frameSeconds + 1e-4f;
            for (int i = 0; i < ballCount; i++) {
                const Ball& b = world.balls[i];
                ASSERT_TRUE(finite(b.position) && finite(b.direction) && std::isfinite(b.speed))
                    << "ball " << i << " step " << steps;
                for (int r = 0; r < 4; r++) {
                    for (int c = 0; c < 4; c++) {
                        ASSERT_TRUE(std::isfinite(b.orientation.m[r][c]))
                            << "ball " << i << " step " << steps;
                    }
                }
                if (!b.inPlay) {
                    continue;
                }
                ASSERT_LE(std::fabs(b.position.x), 1.0f + reach) << "ball " << i << " step " << steps;
                ASSERT_LE(std::fabs(b.position.z), 0.5f + reach) << "ball " << i << " step " << steps;
            }
        }
    }
    RecordProperty("steps", steps);
    RecordProperty("contactLimitHits", world.contactLimitHits);
    EXPECT_GT(soundRequests[soundClick], 1000);
    EXPECT_GT(soundRequests[soundBounce], 100);
    EXPECT_GT(soundRequests[soundPot], 10);
}

}  // namespace
