#include <gtest/gtest.h>

#include "sim_fixture.h"

using namespace simfixture;

namespace {

class Stroke : public ::testing::Test {
protected:
    void SetUp() override
    {
        setUpTable();
        placeBall(0, 0.0f, 0.0f, 0, -1, 0.0f);
        world.cueTipOffset = Vec3{-0.02f, 0.0f, 0.0f};  // tip on the -x side
        strokeSpeed = 7.0f;
        cueElevation = 0.6f;
    }
};

TEST_F(Stroke, StrikesOnlyWithTheTipInsideAndTheTableAtRest)
{
    struct Case {
        float offset;
        int atRest;
        bool strikes;
    } cases[] = {
        {radius * 0.9f, 1, true},
        {radius, 1, false},          // touching the ball is not inside
        {radius * 0.9f, 0, false},   // balls moving
        {radius * 2.0f, 0, false},
        {0.0f, 1, true},             // before the first mouse reading
    };
    for (const Case& c : cases) {
        SetUp();
        cueOffset = c.offset;
        world.tableAtRest = c.atRest;
        strike();
        EXPECT_EQ(world.balls[0].speed > 0.0f, c.strikes) << c.offset << " " << c.atRest;
        EXPECT_EQ(soundRequests[soundStrike], c.strikes ? 1 : 0);
        EXPECT_EQ(world.tableAtRest, c.atRest);  // left for the step to decide
    }
}

TEST_F(Stroke, SpeedAndDirectionFromMouseAndCue)
{
    cueOffset = radius * 0.8f;
    strike();
    EXPECT_FLOAT_EQ(world.balls[0].speed, 1.0f);
    EXPECT_FLOAT_EQ(world.balls[0].direction.x, 1.0f);
    EXPECT_EQ(world.balls[0].direction.y, 0.0f);
    EXPECT_EQ(world.balls[0].direction.z, 0.0f);
    EXPECT_EQ(world.balls[0].position.x, 0.0f);  // the step moves it, not the stroke

    // Still mouse: speed 0 and the sound anyway; no cue drawn yet: no direction.
    strokeSpeed = 0.0f;
    world.cueTipOffset = Vec3{0.0f, 0.0f, 0.0f};
    strike();
    EXPECT_EQ(world.balls[0].speed, 0.0f);
    EXPECT_EQ(world.balls[0].direction.x, 0.0f);
    EXPECT_EQ(soundRequests[soundStrike], 2);
}

TEST_F(Stroke, TheStrokingStepAlreadySlowsAndMovesTheBall)
{
    cueOffset = radius * 0.8f;
    frameSeconds = 0.125f;
    stepWorld();
    EXPECT_EQ(cueElevation, 0.6f);  // the table was at rest
    const float speed = (1.0f - 0.125f * rollingFriction) * 1.0f;
    EXPECT_NEAR(world.balls[0].speed, speed, 1e-6f);
    EXPECT_NEAR(world.balls[0].position.x, speed * 0.125f, 1e-6f);
    EXPECT_EQ(world.tableAtRest, 0);
    // The tip is still inside, but the table moves: no second stroke, and
    // the cue is lowered instead.
    stepWorld();
    EXPECT_EQ(soundRequests[soundStrike], 1);
    EXPECT_EQ(cueElevation, 0.1f);
}

}  // namespace
