#include <cstring>

#include "data_dir.h"
#include "common/status.h"
#include "simulation/balls.h"
#include "tabledata/racks.h"
#include "tabledata/tables.h"

namespace {

class RackTest : public DataDirTest {
protected:
    void SetUp() override
    {
        DataDirTest::SetUp();
        enter("racks");
        ballRadius = 0.03f;
        table.tableHeight = 0.8f;
        savedType = world.gameType;
        for (int k = 0; k < ballCount; k++) {
            world.balls[k].inPlay = 1;
            world.balls[k].falling = 1;
            world.balls[k].speed = 2.0f;
            world.balls[k].direction = {1.0f, 0.0f, 0.0f};
            world.balls[k].position = {9.0f, 9.0f, 9.0f};
            std::memset(&world.balls[k].orientation, 0, sizeof(Mat4));
        }
    }
    void TearDown() override
    {
        world.gameType = savedType;
        DataDirTest::TearDown();
    }
    // Reset state of a record, then whether it is in play where expected.
    void expectBall(int k, int inPlay, float x, float y, float z)
    {
        const Ball& b = world.balls[k];
        EXPECT_EQ(b.inPlay, inPlay) << k;
        EXPECT_EQ(b.falling, 0) << k;
        EXPECT_FLOAT_EQ(b.position.x, x) << k;
        EXPECT_FLOAT_EQ(b.position.y, y) << k;
        EXPECT_FLOAT_EQ(b.position.z, z) << k;
        EXPECT_EQ(b.speed, 0.0f) << k;
        EXPECT_EQ(b.direction.z, -1.0f) << k;
        EXPECT_EQ(b.orientation.m[0][0], 1.0f) << k;
        EXPECT_EQ(b.orientation.m[3][3], 1.0f) << k;
    }
    // Racks the world's gameType straight from its file.
    int rackFromFile()
    {
        Rack rack;
        readRack(world.gameType, &rack);
        return placeRack(&world, &rack);
    }
    GameType savedType = 0;
    const float rest = 0.83f;
};

TEST_F(RackTest, NineBallReadsTenEntriesAndIgnoresTheRest)
{
    world.gameType = 9;
    ASSERT_EQ(rackFromFile(), 0);
    for (int k = 0; k <= 9; k++) {
        expectBall(k, 1, k + 0.5f, rest, -k - 0.25f);
    }
    for (int k = 10; k < ballCount; k++) {
        expectBall(k, 0, -5.0f, 0.0f, 0.0f);
    }
}

TEST_F(RackTest, SnookerReadsTwentyTwoAcrossBlankLines)
{
    world.gameType = 21;
    ASSERT_EQ(rackFromFile(), 0);
    expectBall(0, 1, 0.0f, rest, 0.0f);
    expectBall(21, 1, 21.0f, rest, 42.0f);
    expectBall(22, 0, -5.0f, 0.0f, 0.0f);
}

TEST_F(RackTest, ShortOrMalformedFilesStillPutEveryBallInPlay)
{
    world.gameType = 15;  // three entries only
    ASSERT_EQ(rackFromFile(), 0);
    expectBall(2, 1, 0.5f, rest, 0.6f);
    for (int k = 3; k <= 15; k++) {
        expectBall(k, 1, -5.0f, rest, 0.0f);
    }

    world.gameType = 3;  // "1.5 ,2" on the second line
    ASSERT_EQ(rackFromFile(), 0);
    expectBall(0, 1, 1.0f, rest, 2.0f);
    expectBall(1, 1, 1.5f, rest, 0.0f);
    expectBall(2, 1, -5.0f, rest, 0.0f);
    expectBall(3, 1, -5.0f, rest, 0.0f);
}

TEST_F(RackTest, MissingFileLeavesEveryBallOutOfPlay)
{
    world.gameType = 7;
    EXPECT_EQ(rackFromFile(), E_FAIL);
    for (int k = 0; k < ballCount; k++) {
        expectBall(k, 0, -5.0f, 0.0f, 0.0f);
    }
}

TEST_F(RackTest, RacksAreReadOnceAndRackedWithoutFiles)
{
    ASSERT_EQ(loadRacks(), 0);
    enter("x");  // no rack files here
    world.gameType = 9;
    ASSERT_EQ(rackBalls(&world), 0);
    expectBall(9, 1, 9.5f, rest, -9.25f);
    world.gameType = 21;
    ASSERT_EQ(rackBalls(&world), 0);
    expectBall(21, 1, 21.0f, rest, 42.0f);
    // A type without a loaded rack gives the empty table.
    world.gameType = 7;
    EXPECT_EQ(rackBalls(&world), E_FAIL);
    expectBall(0, 0, -5.0f, 0.0f, 0.0f);

    // A missing file is reported at loading and racks the empty table.
    enter("racks/no15");
    const int before = reportCount();
    EXPECT_EQ(loadRacks(), E_FAIL);
    EXPECT_GE(reportCount() - before, 1);
    world.gameType = 15;
    EXPECT_EQ(rackBalls(&world), E_FAIL);
    expectBall(0, 0, -5.0f, 0.0f, 0.0f);
    world.gameType = 9;
    EXPECT_EQ(rackBalls(&world), 0);
}

TEST_F(RackTest, OversizedGameTypeStopsAtTheLastRecord)
{
    world.gameType = 40;
    const int before = reportCount();
    ASSERT_EQ(rackFromFile(), 0);
    EXPECT_EQ(reportCount() - before, 1);
    expectBall(22, 1, 22.0f, rest, 1.0f);
}

}  // namespace
