#include <cstring>

#include "data_dir.h"
#include "math/status.h"
#include "simulation/balls.h"
#include "tabledata/tables.h"

namespace {

class Rack : public DataDirTest {
protected:
    void SetUp() override
    {
        DataDirTest::SetUp();
        enter("racks");
        ballRadius = 0.03f;
        table.tableHeight = 0.8f;
        savedType = gameType;
        for (int k = 0; k < ballCount; k++) {
            balls[k].inPlay = 1;
            balls[k].falling = 1;
            balls[k].speed = 2.0f;
            balls[k].direction = {1.0f, 0.0f, 0.0f};
            balls[k].position = {9.0f, 9.0f, 9.0f};
            std::memset(&balls[k].orientation, 0, sizeof(Mat4));
        }
    }
    void TearDown() override
    {
        gameType = savedType;
        DataDirTest::TearDown();
    }
    // Reset state of a record, then whether it is in play where expected.
    void expectBall(int k, int inPlay, float x, float y, float z)
    {
        const Ball& b = balls[k];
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
    GameType savedType = 0;
    const float rest = 0.83f;
};

TEST_F(Rack, NineBallReadsTenEntriesAndIgnoresTheRest)
{
    gameType = 9;
    ASSERT_EQ(rackBalls(), 0);
    for (int k = 0; k <= 9; k++) {
        expectBall(k, 1, k + 0.5f, rest, -k - 0.25f);
    }
    for (int k = 10; k < ballCount; k++) {
        expectBall(k, 0, -5.0f, 0.0f, 0.0f);
    }
}

TEST_F(Rack, SnookerReadsTwentyTwoAcrossBlankLines)
{
    gameType = 21;
    ASSERT_EQ(rackBalls(), 0);
    expectBall(0, 1, 0.0f, rest, 0.0f);
    expectBall(21, 1, 21.0f, rest, 42.0f);
    expectBall(22, 0, -5.0f, 0.0f, 0.0f);
}

TEST_F(Rack, ShortOrMalformedFilesStillPutEveryBallInPlay)
{
    gameType = 15;  // three entries only
    ASSERT_EQ(rackBalls(), 0);
    expectBall(2, 1, 0.5f, rest, 0.6f);
    for (int k = 3; k <= 15; k++) {
        expectBall(k, 1, -5.0f, rest, 0.0f);
    }

    gameType = 3;  // "1.5 ,2" on the second line
    ASSERT_EQ(rackBalls(), 0);
    expectBall(0, 1, 1.0f, rest, 2.0f);
    expectBall(1, 1, 1.5f, rest, 0.0f);
    expectBall(2, 1, -5.0f, rest, 0.0f);
    expectBall(3, 1, -5.0f, rest, 0.0f);
}

TEST_F(Rack, MissingFileLeavesEveryBallOutOfPlay)
{
    gameType = 7;
    balls[5].model.materialCount = 3;
    EXPECT_EQ(rackBalls(), E_FAIL);
    for (int k = 0; k < ballCount; k++) {
        expectBall(k, 0, -5.0f, 0.0f, 0.0f);
    }
    EXPECT_EQ(balls[5].model.materialCount, 3u);  // racking never touches models
    balls[5].model.materialCount = 0;
}

TEST_F(Rack, OversizedGameTypeStopsAtTheLastRecord)
{
    gameType = 40;
    const int before = reportCount();
    ASSERT_EQ(rackBalls(), 0);
    EXPECT_EQ(reportCount() - before, 1);
    expectBall(22, 1, 22.0f, rest, 1.0f);
}

}  // namespace
