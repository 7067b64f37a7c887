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
        cueTipOffset = Vec3{-0.02f, 0.0f, 0.0f};  // tip on the -x side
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
        float elevation;
    } cases[] = {
        {radius * 0.9f, 1, true, 0.6f},
        {radius, 1, false, 0.6f},          // touching the ball is not inside
        {radius * 0.9f, 0, false, 0.1f},   // balls moving: cue lowered instead
        {radius * 2.0f, 0, false, 0.1f},
        {0.0f, 1, true, 0.6f},             // before the first mouse reading
    };
    for (const Case& c : cases) {
        SetUp();
        cueOffset = c.offset;
        tableAtRest = c.atRest;
        cueStroke();
        EXPECT_EQ(balls[0].speed > 0.0f, c.strikes) << c.offset << " " << c.atRest;
        EXPECT_EQ(soundRequests[soundStrike], c.strikes ? 1 : 0);
        EXPECT_EQ(cueElevation, c.elevation);
        EXPECT_EQ(tableAtRest, c.atRest);  // left for the step to decide
    }
}

TEST_F(Stroke, SpeedAndDirectionFromMouseAndCue)
{
    cueOffset = radius * 0.8f;
    cueStroke();
    EXPECT_FLOAT_EQ(balls[0].speed, 1.0f);
    EXPECT_FLOAT_EQ(balls[0].direction.x, 1.0f);
    EXPECT_EQ(balls[0].direction.y, 0.0f);
    EXPECT_EQ(balls[0].direction.z, 0.0f);
    EXPECT_EQ(balls[0].position.x, 0.0f);  // the step moves it, not the stroke

    // Still mouse: speed 0 and the sound anyway; no cue drawn yet: no direction.
    strokeSpeed = 0.0f;
    cueTipOffset = Vec3{0.0f, 0.0f, 0.0f};
    cueStroke();
    EXPECT_EQ(balls[0].speed, 0.0f);
    EXPECT_EQ(balls[0].direction.x, 0.0f);
    EXPECT_EQ(soundRequests[soundStrike], 2);
}

TEST_F(Stroke, TheStrokingStepAlreadySlowsAndMovesTheBall)
{
    cueOffset = radius * 0.8f;
    frameSeconds = 0.125f;
    simulationStep();
    const float speed = (1.0f - 0.125f * rollingFriction) * 1.0f;
    EXPECT_NEAR(balls[0].speed, speed, 1e-6f);
    EXPECT_NEAR(balls[0].position.x, speed * 0.125f, 1e-6f);
    EXPECT_EQ(tableAtRest, 0);
    // The tip is still inside, but the table moves: no second stroke.
    simulationStep();
    EXPECT_EQ(soundRequests[soundStrike], 1);
    EXPECT_EQ(cueElevation, 0.1f);
}

}  // namespace
