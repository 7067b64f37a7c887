#include <gtest/gtest.h>

#include "sim_fixture.h"

using namespace simfixture;

namespace {

// Speed 2 over 1/8 s: a displacement of exactly 0.25 per frame.
class Collision : public ::testing::Test {
protected:
    void SetUp() override
    {
        setUpTable();
        frameSeconds = 0.125f;
    }
    // Both balls to the moment of contact, then resolved.
    static void strike(float t)
    {
        advanceBall(&world.balls[0], frameSeconds, t);
        advanceBall(&world.balls[1], frameSeconds, t);
        resolveBallCollision(&world, frameSeconds, 0, 1);
    }
};

TEST_F(Collision, HeadOnStopsTheStrikerAndSendsTheOtherOn)
{
    placeBall(0, 0.0f, 0.0f, 1, 0, 2.0f);
    placeBall(1, 0.125f, 0.0f);
    const float t = timeOfImpact(&world, frameSeconds, 0, 1);
    EXPECT_FLOAT_EQ(t, 0.25f);
    strike(t);
    EXPECT_NEAR(horizontalDistance(0, 1), diameter, 1e-6f);
    EXPECT_EQ(world.balls[0].speed, 0.0f);
    EXPECT_EQ(world.balls[0].direction.x, 0.0f);
    EXPECT_EQ(world.balls[0].direction.z, 0.0f);
    EXPECT_FLOAT_EQ(world.balls[1].speed, 2.0f);
    EXPECT_FLOAT_EQ(world.balls[1].direction.x, 1.0f);
}

TEST_F(Collision, GlancingBlowLeavesAtRightAnglesAndKeepsEnergy)
{
    placeBall(0, 0.0f, 0.0f, 1, 0, 2.0f);
    placeBall(1, 0.15f, 0.03f);
    const float t = timeOfImpact(&world, frameSeconds, 0, 1);
    ASSERT_GT(t, 0.0f);
    ASSERT_LE(t, 1.0f);
    strike(t);
    const Vec3& a = world.balls[0].direction;
    const Vec3& b = world.balls[1].direction;
    EXPECT_NEAR(a.x * b.x + a.z * b.z, 0.0f, 1e-5f);
    EXPECT_NEAR(world.balls[0].speed * world.balls[0].speed + world.balls[1].speed * world.balls[1].speed, 4.0f, 1e-4f);
    // Struck low on its -z side, ball 1 leaves toward +z and ball 0 is
    // pushed off toward -z.
    EXPECT_GT(b.x, 0.0f);
    EXPECT_GT(b.z, 0.0f);
    EXPECT_LT(a.z, 0.0f);
}

TEST_F(Collision, CatchingUpSwapsSpeeds)
{
    placeBall(0, 0.0f, 0.0f, 1, 0, 2.0f);
    placeBall(1, 0.125f, 0.0f, 1, 0, 0.5f);
    const float t = timeOfImpact(&world, frameSeconds, 0, 1);
    EXPECT_FLOAT_EQ(t, 0.0625f / (0.25f - 0.0625f));
    strike(t);
    EXPECT_FLOAT_EQ(world.balls[0].speed, 0.5f);
    EXPECT_FLOAT_EQ(world.balls[1].speed, 2.0f);
    EXPECT_FLOAT_EQ(world.balls[0].direction.x, 1.0f);
    EXPECT_FLOAT_EQ(world.balls[1].direction.x, 1.0f);
}

TEST_F(Collision, PathsExactlyOneDiameterApartTouchWithoutChange)
{
    // An 8-15-17 triangle scaled by 1/128: the closest approach is exactly
    // one diameter.
    placeBall(0, 0.0f, 0.0f, 1, 0, 2.0f);
    placeBall(1, 0.1171875f, 0.0625f);
    const float t = timeOfImpact(&world, frameSeconds, 0, 1);
    EXPECT_FLOAT_EQ(t, 0.1171875f / 0.25f);
    strike(t);
    EXPECT_FLOAT_EQ(world.balls[0].speed, 2.0f);
    EXPECT_FLOAT_EQ(world.balls[0].direction.x, 1.0f);
    EXPECT_EQ(world.balls[1].speed, 0.0f);
}

TEST_F(Collision, ContactAtTheVeryEndOfTheFrameIsOne)
{
    placeBall(0, 0.0f, 0.0f, 1, 0, 2.0f);
    placeBall(1, 0.3125f, 0.0f);
    EXPECT_EQ(timeOfImpact(&world, frameSeconds, 0, 1), 1.0f);
}

struct NoContactCase {
    const char* name;
    float ax, az, adx, adz, aspeed;
    float bx, bz, bdx, bdz, bspeed;
    float by;  // height offset of ball b from rest height
};

TEST_F(Collision, NoContact)
{
    const NoContactCase cases[] = {
        {"moving apart", 0, 0, -1, 0, 2, 0.125f, 0, 1, 0, 2, 0},
        {"side by side, same velocity", 0, 0, 1, 0, 2, 0, 0.0625f, 1, 0, 2, 0},
        {"both at rest", 0, 0, 1, 0, 0, 0.0625f, 0, 1, 0, 0, 0},
        {"beyond this frame", 0, 0, 1, 0, 2, 0.3126f, 0, 1, 0, 0, 0},
        {"passing wide", 0, 0, 1, 0, 2, 0.15f, 0.0626f, 1, 0, 0, 0},
        {"sinking into a pocket", 0, 0, 1, 0, 2, 0.125f, 0, 1, 0, 0, -0.001f},
        {"overlapping and closing", 0, 0, 1, 0, 2, 0.05f, 0, 1, 0, 0, 0},
    };
    for (const NoContactCase& c : cases) {
        setUpTable();
        frameSeconds = 0.125f;
        placeBall(0, c.ax, c.az, c.adx, c.adz, c.aspeed);
        placeBall(1, c.bx, c.bz, c.bdx, c.bdz, c.bspeed);
        world.balls[1].position.y += c.by;
        EXPECT_LE(timeOfImpact(&world, frameSeconds, 0, 1), 0.0f) << c.name;
        EXPECT_LE(timeOfImpact(&world, frameSeconds, 1, 0), 0.0f) << c.name;
    }
}

TEST_F(Collision, BothOperationsAreSymmetric)
{
    const float configs[][6] = {
        // a x, z, angle, speed; b x, z
        {0.0f, 0.0f, 0.1f, 3.0f, 0.12f, 0.02f},
        {0.3f, -0.2f, 2.5f, 1.7f, 0.21f, -0.15f},
        {-0.1f, 0.1f, -1.2f, 5.0f, -0.05f, -0.05f},
    };
    for (const auto& c : configs) {
        setUpTable();
        frameSeconds = 0.125f;
        placeBall(0, c[0], c[1], std::cos(c[2]), std::sin(c[2]), c[3]);
        placeBall(1, c[4], c[5], 0.6f, -0.8f, 0.4f);
        const float t = timeOfImpact(&world, frameSeconds, 0, 1);
        ASSERT_GT(t, 0.0f);
        EXPECT_EQ(t, timeOfImpact(&world, frameSeconds, 1, 0));

        advanceBall(&world.balls[0], frameSeconds, t);
        advanceBall(&world.balls[1], frameSeconds, t);
        const Ball saved[2] = {world.balls[0], world.balls[1]};
        resolveBallCollision(&world, frameSeconds, 0, 1);
        const Ball forward[2] = {world.balls[0], world.balls[1]};
        world.balls[0] = saved[0];
        world.balls[1] = saved[1];
        resolveBallCollision(&world, frameSeconds, 1, 0);
        for (int i = 0; i < 2; i++) {
            EXPECT_FLOAT_EQ(world.balls[i].speed, forward[i].speed);
            EXPECT_FLOAT_EQ(world.balls[i].direction.x, forward[i].direction.x);
            EXPECT_FLOAT_EQ(world.balls[i].direction.z, forward[i].direction.z);
        }
    }
}

TEST_F(Collision, TouchingBallsCountAsContactOnlyWhileClosing)
{
    placeBall(0, 0.0f, 0.0f, 1, 0, 2.0f);
    placeBall(1, diameter * (1.0f - 0.5f * touchTolerance), 0.0f);
    EXPECT_TRUE(ballsTouchAndApproach(&world, frameSeconds, 0, 1));
    EXPECT_TRUE(ballsTouchAndApproach(&world, frameSeconds, 1, 0));
    world.balls[0].direction.x = -1.0f;
    EXPECT_FALSE(ballsTouchAndApproach(&world, frameSeconds, 0, 1));
    // Deeper overlaps are bad data, not rounding: no contact.
    placeBall(0, 0.0f, 0.0f, 1, 0, 2.0f);
    placeBall(1, diameter * 0.99f, 0.0f);
    EXPECT_FALSE(ballsTouchAndApproach(&world, frameSeconds, 0, 1));
    // A sunk ball touches nothing.
    placeBall(1, diameter, 0.0f);
    world.balls[1].position.y = cloth;
    EXPECT_FALSE(ballsTouchAndApproach(&world, frameSeconds, 0, 1));
}

}  // namespace
