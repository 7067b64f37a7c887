// Contacts of the full model from many random states: none gains energy.
#include <gtest/gtest.h>

#include "full_fixture.h"
#include "simulation/full_physics.h"
#include "test_rng.h"

using namespace fullfixture;

namespace {

// Kinetic energy per unit mass, moving and turning.
float energy(const Ball& b)
{
    const Vec3 v = ballVelocity(b);
    return 0.5f * vec3Dot(v, v) + 0.2f * ballRadius * ballRadius * vec3Dot(b.spin, b.spin);
}

Vec3 randomSpin(Rng& rng)
{
    const float most = 150.0f;
    return Vec3{rng.uniform(-most, most), rng.uniform(-most, most), rng.uniform(-most, most)};
}

void randomMotion(Rng& rng, Ball* b)
{
    const float angle = rng.uniform(-3.1416f, 3.1416f);
    setBallVelocity(b, Vec3{std::cos(angle), 0.0f, std::sin(angle)});
    b->speed = rng.uniform(0.01f, 8.0f);
    b->spin = randomSpin(rng);
    settleMotion(b);
}

class FullContacts : public ::testing::Test {
protected:
    void SetUp() override
    {
        setUpPoolTable();
        clearBalls();
    }
    void TearDown() override { world.physics = physicsClassic; }
};

TEST_F(FullContacts, NoBallContactGainsEnergy)
{
    Rng rng{7};
    int contacts = 0;
    for (int i = 0; i < 20000; i++) {
        put(0, 0.0f, 0.0f);
        const float angle = rng.uniform(-3.1416f, 3.1416f);
        put(1, ballDiameter * std::cos(angle), ballDiameter * std::sin(angle));
        randomMotion(rng, &world.balls[0]);
        randomMotion(rng, &world.balls[1]);
        const float before = energy(world.balls[0]) + energy(world.balls[1]);
        if (resolveBallContact(&world, 0, 1) > 0.0f) {
            contacts++;
        }
        const float after = energy(world.balls[0]) + energy(world.balls[1]);
        ASSERT_LE(after, before * (1.0f + 1e-5f)) << i;
    }
    EXPECT_GT(contacts, 5000);
}

TEST_F(FullContacts, NoCushionContactGainsEnergy)
{
    Rng rng{11};
    int contacts = 0;
    for (float nose : {1.0f, 1.28f, 1.4f, 1.9f}) {
        table.physics.cushionNose = nose;
        for (int i = 0; i < 5000; i++) {
            put(0, 0.0f, 0.0f);
            Ball& b = world.balls[0];
            randomMotion(rng, &b);
            const float angle = rng.uniform(-3.1416f, 3.1416f);
            const float before = energy(b);
            if (resolveCushionContact(&b, Vec3{std::cos(angle), 0.0f, std::sin(angle)}) > 0.0f) {
                contacts++;
            }
            ASSERT_LE(energy(b), before * (1.0f + 1e-5f)) << nose << " " << i;
        }
    }
    EXPECT_GT(contacts, 5000);
}

// A ball struck into two that touch it shares the impact between them
// (not first one, then what is left to the other), and no arrangement of
// motions in a tight triangle gains energy from an impact in it.
TEST_F(FullContacts, SharedImpactsSplitEvenlyAndGainNoEnergy)
{
    const float pitch = ballDiameter * 1.005f;
    put(1, 0.0f, 0.0f);
    put(2, pitch * 0.8660254f, -0.5f * pitch);
    put(3, pitch * 0.8660254f, 0.5f * pitch);
    setBallVelocity(&world.balls[1], Vec3{3.0f, 0.0f, 0.0f});
    settleMotion(&world.balls[1]);
    ClusterContact contacts[64];
    EXPECT_EQ(resolveBallCluster(&world, 1, 2, contacts, 64), 2);
    EXPECT_GT(world.balls[2].speed, 1.0f);
    EXPECT_NEAR(world.balls[2].speed, world.balls[3].speed, 1e-5f);
    EXPECT_NEAR(world.balls[2].direction.z, -world.balls[3].direction.z, 1e-5f);

    Rng rng{5};
    for (int i = 0; i < 2000; i++) {
        clearBalls();
        int k = 1;
        for (int row = 0; row < 5; row++) {
            for (int j = 0; j <= row; j++) {
                put(k++, row * pitch * 0.8660254f, (j - row * 0.5f) * pitch);
            }
        }
        float before = 0.0f;
        for (int b = 1; b < 16; b++) {
            randomMotion(rng, &world.balls[b]);
            before += energy(world.balls[b]);
        }
        const int struck = 1 + static_cast<int>(rng.next() % 14);
        resolveBallCluster(&world, struck, struck + 1, contacts, 64);
        float after = 0.0f;
        for (int b = 1; b < 16; b++) {
            after += energy(world.balls[b]);
        }
        ASSERT_LE(after, before * (1.0f + 1e-5f)) << i;
    }
}

}  // namespace
