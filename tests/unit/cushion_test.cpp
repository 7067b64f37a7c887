#include <gtest/gtest.h>

#include "sim_fixture.h"

using namespace simfixture;

namespace {

// One segment along z = 0 from x = -1 to x = 1, walked toward +x: its
// normal (into the cushion) is +z.
class Cushion : public ::testing::Test {
protected:
    void SetUp() override
    {
        setUpTable();
        const float segment[2][2] = {{-1.0f, 0.0f}, {1.0f, 0.0f}};
        setChain(0, 2, segment);
        table.cushionChainCount = 1;
        frameSeconds = 0.125f;
    }
};

TEST_F(Cushion, StraightInComesStraightBack)
{
    // Half a radius from the line: taken back half a frame, sent out again.
    placeBall(0, 0.0f, -radius * 0.5f, 0, 1, 0.5f);
    cushionsOf(0);
    EXPECT_NEAR(world.balls[0].direction.x, 0.0f, 1e-6f);
    EXPECT_NEAR(world.balls[0].direction.z, -1.0f, 1e-6f);
    EXPECT_EQ(world.balls[0].direction.y, 0.0f);
    EXPECT_EQ(world.balls[0].speed, 0.5f);
    // Back 0.5 * 0.0625 along +z, then forward as far along -z.
    EXPECT_NEAR(world.balls[0].position.z, -radius * 0.5f - 0.0625f, 1e-6f);
    EXPECT_EQ(soundRequests[soundBounce], 1);
}

TEST_F(Cushion, FortyFiveDegreesLeavesAtFortyFive)
{
    placeBall(0, 0.0f, -radius * 0.5f, 1, 1, 0.5f);
    cushionsOf(0);
    const float h = std::sqrt(0.5f);
    EXPECT_NEAR(world.balls[0].direction.x, h, 1e-6f);
    EXPECT_NEAR(world.balls[0].direction.z, -h, 1e-6f);
    EXPECT_EQ(world.balls[0].speed, 0.5f);
}

TEST_F(Cushion, MovingAwayOrAlongStaysButStillBounces)
{
    const float dirs[][2] = {{0, -1}, {1, 0}, {-1, -1}};
    int bounces = 0;
    for (const auto& d : dirs) {
        placeBall(0, 0.25f, -radius * 0.5f, d[0], d[1], 0.5f);
        const Ball before = world.balls[0];
        cushionsOf(0);
        EXPECT_NEAR(world.balls[0].position.x, before.position.x, 1e-6f);
        EXPECT_NEAR(world.balls[0].position.z, before.position.z, 1e-6f);
        EXPECT_EQ(world.balls[0].direction.x, before.direction.x);
        EXPECT_EQ(world.balls[0].direction.z, before.direction.z);
        EXPECT_EQ(soundRequests[soundBounce], ++bounces);
    }
}

TEST_F(Cushion, OpenEndsAndFarBallsAreLeftAlone)
{
    const float spots[][2] = {
        {1.01f, -0.01f},          // beyond the end, within a radius of the line
        {-1.01f, -0.01f},         // beyond the other end
        {0.0f, -radius},          // exactly one radius away: not closer
        {0.0f, -0.2f},
    };
    for (const auto& p : spots) {
        placeBall(0, p[0], p[1], 0, 1, 0.5f);
        cushionsOf(0);
        EXPECT_EQ(world.balls[0].position.x, p[0]);
        EXPECT_EQ(world.balls[0].position.z, p[1]);
        EXPECT_EQ(world.balls[0].direction.z, 1.0f);
    }
    EXPECT_EQ(soundRequests[soundBounce], 0);
}

TEST_F(Cushion, JointOfTwoSegmentsReflectsFromBoth)
{
    // A corner: along z = 0 toward +x, then down x = 1 toward -z.
    const float corner[3][2] = {{-1.0f, 0.0f}, {1.0f, 0.0f}, {1.0f, -2.0f}};
    setChain(0, 3, corner);
    placeBall(0, 1.0f - radius * 0.5f, -radius * 0.5f, 1, 1, 0.5f);
    cushionsOf(0);
    EXPECT_EQ(soundRequests[soundBounce], 2);
    const float h = std::sqrt(0.5f);
    EXPECT_NEAR(world.balls[0].direction.x, -h, 1e-5f);
    EXPECT_NEAR(world.balls[0].direction.z, -h, 1e-5f);
}

TEST_F(Cushion, CentreOnAChainPointOrTheLineStaysFinite)
{
    // On a chain point (where the angle at A is undefined as written) and on
    // or a hair off a segment's line (where rounding pushes the cosine out
    // of range).
    const float chain[3][2] = {{-1.0f, 0.0f}, {0.1f, 0.0f}, {1.0f, 0.0f}};
    setChain(0, 3, chain);
    const float spots[][2] = {{0.1f, 0.0f}, {-1.0f, 0.0f}, {0.7f, 0.0f}, {0.7f, 1e-8f},
                              {-0.3f, -1e-9f}};
    const float dirs[][2] = {{0, 1}, {1, 0}, {1, 1}, {0, -1}};
    for (const auto& p : spots) {
        for (const auto& d : dirs) {
            placeBall(0, p[0], p[1], d[0], d[1], 0.5f);
            cushionsOf(0);
            const Ball& b = world.balls[0];
            EXPECT_TRUE(std::isfinite(b.position.x) && std::isfinite(b.position.z) &&
                        std::isfinite(b.direction.x) && std::isfinite(b.direction.z))
                << p[0] << "," << p[1] << " dir " << d[0] << "," << d[1];
        }
    }
    // On the line and moving in: sent straight back.
    placeBall(0, 0.7f, 0.0f, 0, 1, 0.5f);
    cushionsOf(0);
    EXPECT_NEAR(world.balls[0].direction.z, -1.0f, 1e-6f);
}

}  // namespace
