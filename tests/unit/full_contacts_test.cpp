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

}  // namespace
