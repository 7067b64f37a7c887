// A snooker miss played through the frame loop, then put back by the other
// player's key: the balls go back to where the missed shot began, however
// many frames the table lay at rest before the choice.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "full_fixture.h"
#include "rules/rules.h"
#include "shell/app.h"
#include "shell/assists.h"
#include "shell/game_frame.h"
#include "shell/match_play.h"
#include "shell/mouse.h"
#include "shell/tip.h"

using namespace fullfixture;

namespace {

constexpr int red = 1;
constexpr int pink = snookerBlack + 1;

class MatchPutBack : public ::testing::Test {
protected:
    void SetUp() override
    {
        setUpSixPocketTable();
        clearBalls();
        world.gameType = 21;
        startMatch(&match, rulesSnooker, "Ann", "Bob", 1);
        match.shotInRack = 5;
        match.ballInHand = handNone;
        match.ballOn = ballOnRed;
        match.onTable = (1u << red) | (1u << pink);
        matchOn = 1;
        put(0, -0.5f, 0.0f);
        put(red, 0.5f, 0.0f);
        put(pink, 0.5f, 0.4f);
        tipSide = tipHeight = 0.0f;
        cueElevation = 0.1f;
        frameSeconds = 1.0f / 60.0f;
    }
    // Straight at the side cushion, away from the open red: a foul and a
    // miss. Then Bob thinks it over while the frames go on at rest.
    void missTheRed()
    {
        const float rest = ballRadius + cueRestOffset;
        world.cueTipOffset = Vec3{0.0f, 0.0f, -rest};
        cueOffset = 0.0f;
        strokeSpeed = 40.0f;
        for (int frame = 0; frame < 60 * 60; frame++) {
            stepWorld();
            cueOffset = 1.0f;
            strokeSpeed = 0.0f;
            if (frame > 0 && world.tableAtRest) {
                break;
            }
        }
        ASSERT_TRUE(world.tableAtRest);
        ASSERT_TRUE(match.last.foul) << match.last.text;
        ASSERT_EQ(match.choices & choicePutBack, choicePutBack) << match.last.text;
        missedTo = world.balls[0].position;
        ASSERT_GT(std::fabs(missedTo.z - cueAt.z), 0.1f) << "the cue ball never moved";
        for (int k = 0; k < 30; k++) {
            stepWorld();
        }
        ASSERT_FLOAT_EQ(world.balls[0].position.z, missedTo.z);
    }
    Vec3 cueAt{-0.5f, cloth, 0.0f};
    Vec3 missedTo{};

    void TearDown() override
    {
        matchOn = 0;
        world.physics = physicsClassic;
        cueOffset = 0.0f;
        strokeSpeed = 0.0f;
    }
};

}  // namespace

TEST_F(MatchPutBack, PutsTheBallsWhereTheMissedShotBegan)
{
    missTheRed();
    ASSERT_EQ(handleMatchKeyDown('X'), 1) << statusNote;
    EXPECT_NEAR(world.balls[0].position.x, cueAt.x, 1e-6f);
    EXPECT_NEAR(world.balls[0].position.z, cueAt.z, 1e-6f);
    EXPECT_EQ(match.turn, 0) << "Ann plays again";
}

TEST_F(MatchPutBack, RefusedWhenTheTableBeforeTheMissWasNotKept)
{
    missTheRed();
    forgetPutBack();  // as a saved match loaded at this choice
    handleMatchKeyDown('X');
    EXPECT_NE(std::string(statusNote).find("not kept"), std::string::npos) << statusNote;
    EXPECT_FLOAT_EQ(world.balls[0].position.z, missedTo.z);
    EXPECT_EQ(match.choices & choicePutBack, choicePutBack) << "the other choices are gone";
}
