// The shot's report as the real step's events build it, on the small
// table of the simulation tests.
#include <gtest/gtest.h>

#include "rules/shot_report.h"
#include "sim_fixture.h"

using namespace simfixture;

namespace {

class ShotReportFromSteps : public ::testing::Test {
protected:
    void SetUp() override { setUpTable(); }

    // Sends the cue ball along (dx, dz) and steps until the table rests.
    ShotReport shoot(float dx, float dz, float speed)
    {
        ShotReport r;
        beginShotReport(&r, &world);
        Ball& cue = world.balls[0];
        const Vec3 d{dx, 0.0f, dz};
        vec3Normalize(&cue.direction, &d);
        cue.speed = speed;
        static StepEvents events;
        const StepInput input{frameSeconds, 1.0f, 0.0f};
        for (int f = 0; f < 2000; f++) {
            events.count = 0;
            events.dropped = 0;
            simulationStep(&world, &input, &events);
            addShotEvents(&r, &events, &world);
            clicksByStep.push_back(0);
            for (int i = 0; i < events.count; i++) {
                clicksByStep.back() += events.list[i].kind == stepClick &&
                                       (events.list[i].ball == 0 || events.list[i].other == 0);
            }
            if (world.tableAtRest) {
                break;
            }
        }
        endShotReport(&r, &world);
        return r;
    }
    std::vector<int> clicksByStep;
};

}  // namespace

TEST_F(ShotReportFromSteps, FirstContactIsTheEarliestEvenWithinOneFrame)
{
    // The cue ball clips the 3 and meets the 1 in the same frame: the 3 is
    // first although the 1 comes first in the ball order.
    placeBall(0, -0.2f, 0.0f);
    placeBall(3, -0.2f + 0.07f, 0.055f);
    placeBall(1, -0.07f, -0.045f);
    const ShotReport r = shoot(1.0f, 0.0f, 14.0f);
    ASSERT_FALSE(clicksByStep.empty());
    ASSERT_EQ(clicksByStep[0], 2) << "both contacts must fall in the first frame";
    EXPECT_EQ(r.firstContact, 3);
    EXPECT_EQ(r.beforeOnTable, (1u << 0) | (1u << 1) | (1u << 3));
}

TEST_F(ShotReportFromSteps, CushionsBeforeAndAfterTheContactAndTheBreakCount)
{
    // Off the +z cushion first, then into the 2, which runs on to a cushion.
    placeBall(0, -0.6f, 0.3f);
    placeBall(2, 0.0f, 0.3f);
    placeBall(5, 0.7f, -0.5f);  // at rest against a cushion all along
    const ShotReport r = shoot(0.3f, 1.0f, 3.0f);
    EXPECT_NE(r.cushionBefore & 1u, 0u);
    EXPECT_EQ(r.cushionBefore & ~1u, 0u);
    EXPECT_EQ(r.firstContact, 2);
    EXPECT_NE(r.cushionAfter & (1u << 2), 0u);
    EXPECT_EQ((r.cushionBefore | r.cushionAfter) & (1u << 5), 0u);
    EXPECT_EQ(r.breakCushionBalls, 1);
}

TEST_F(ShotReportFromSteps, PotsNameTheirPocketsAndTheRulesPlaceTheBalls)
{
    world.gameType = 9;
    world.rulesPlaceBalls = 1;
    placeBall(0, 0.6f, 0.1f);
    placeBall(9, 0.8f, 0.3f);  // on the line to the pocket at (1, 0.5)
    const ShotReport r = shoot(1.0f, 1.0f, 3.0f);
    ASSERT_GE(r.potCount, 1);
    EXPECT_EQ(r.firstContact, 9);
    EXPECT_EQ(r.pots[0].ball, 9);
    EXPECT_EQ(r.pots[0].pocket, 5);
    EXPECT_EQ(world.balls[9].inPlay, 0);  // no new rack
    EXPECT_EQ(r.afterOnTable & (1u << 9), 0u);
}

TEST_F(ShotReportFromSteps, AMatchLeavesAPottedCueBallOutOfPlay)
{
    placeBall(0, 0.7f, -0.3f);
    world.rulesPlaceBalls = 1;
    ShotReport r = shoot(1.0f, -0.7f, 2.0f);
    EXPECT_EQ(r.cuePotted, 1);
    EXPECT_EQ(r.firstContact, -1);
    EXPECT_EQ(world.balls[0].inPlay, 0);
    EXPECT_EQ(r.afterOnTable & 1u, 0u);

    // In practice the cue ball comes back as before.
    setUpTable();
    placeBall(0, 0.7f, -0.3f);
    r = shoot(1.0f, -0.7f, 2.0f);
    EXPECT_EQ(r.cuePotted, 1);
    EXPECT_EQ(world.balls[0].inPlay, 1);
    EXPECT_NE(r.afterOnTable & 1u, 0u);
}
