#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "data_dir.h"
#include "sim_fixture.h"

using namespace simfixture;

namespace {

class Pockets : public ::testing::Test {
protected:
    void SetUp() override { setUpTable(); }
    void TearDown() override { tableIndex = 0; }
};

TEST_F(Pockets, RectangleClampsPositionOnly)
{
    struct Case {
        int tableIndex;
        float x, z, wantX, wantZ;
    } cases[] = {
        {0, 1.2f, 0.0f, 1.0f, 0.0f},      // 0.6 x extent -> 0.5 x extent
        {0, -1.2f, 0.1f, -1.0f, 0.1f},
        {0, 0.2f, 0.7f, 0.2f, 0.5f},
        {0, 0.2f, -0.7f, 0.2f, -0.5f},
        {2, 0.2f, -1.5f, 0.2f, -1.5f},    // table 2 reaches to -2 x extent
        {2, 0.2f, -2.5f, 0.2f, -2.0f},
        {2, 0.2f, 0.7f, 0.2f, 0.5f},
        {1, 0.2f, -1.5f, 0.2f, -0.5f},
    };
    table.pocketCount = 0;
    for (const Case& c : cases) {
        tableIndex = c.tableIndex;
        placeBall(3, c.x, c.z, 0.6f, 0.8f, 1.5f);
        pocketsOf(3);
        EXPECT_EQ(world.balls[3].position.x, c.wantX) << c.tableIndex << " " << c.x << "," << c.z;
        EXPECT_EQ(world.balls[3].position.z, c.wantZ) << c.tableIndex << " " << c.x << "," << c.z;
        EXPECT_FLOAT_EQ(world.balls[3].direction.x, 0.6f);
        EXPECT_FLOAT_EQ(world.balls[3].direction.z, 0.8f);
        EXPECT_EQ(world.balls[3].speed, 1.5f);
    }
}

TEST_F(Pockets, CaughtWithinPocketRadiusInclusive)
{
    // Pocket at (0, -0.5), radius 1/16: exact distances.
    placeBall(2, 0.0f, -0.5f + 0.0625f);
    pocketsOf(2);
    EXPECT_EQ(world.balls[2].falling, 1);

    placeBall(2, 0.0f, -0.5f + 0.0625f + 0.001f);
    pocketsOf(2);
    EXPECT_EQ(world.balls[2].falling, 0);

    table.pocketCount = 0;
    placeBall(2, 0.0f, -0.5f);
    pocketsOf(2);
    EXPECT_EQ(world.balls[2].falling, 0);
}

TEST_F(Pockets, CaughtBallAtRestFallsAndDropsOut)
{
    placeBall(2, 0.0f, -0.5f, 1, 0, 0.0f);
    frameSeconds = 0.01f;
    pocketsOf(2);
    EXPECT_EQ(world.balls[2].falling, 1);
    EXPECT_FLOAT_EQ(world.balls[2].speed, 0.098f);
    EXPECT_LT(world.balls[2].direction.y, 0.0f);
    // Half a second of falling turns it straight down.
    for (int i = 1; i < 50; i++) {
        pocketsOf(2);
    }
    EXPECT_NEAR(world.balls[2].direction.y, -1.0f, 1e-3f);
    EXPECT_NEAR(world.balls[2].speed, 4.9f, 1e-3f);
    EXPECT_EQ(soundRequests[soundPot], 0);

    // Exactly at the drop depth it has not dropped; below it, it is out.
    world.balls[2].position.y = cloth - diameter;
    pocketsOf(2);
    EXPECT_EQ(world.balls[2].inPlay, 1);
    world.balls[2].position.y = cloth - diameter - 0.001f;
    pocketsOf(2);
    EXPECT_EQ(world.balls[2].inPlay, 0);
    EXPECT_EQ(world.balls[2].falling, 1);
    EXPECT_EQ(world.balls[2].position.x, 4.0f);
    EXPECT_EQ(world.balls[2].position.y, 0.0f);
    EXPECT_EQ(soundRequests[soundPot], 1);
}

TEST_F(Pockets, BallWithNoDirectionStillFalls)
{
    // A head-on stop leaves a zero direction; caught like that the ball
    // would otherwise hang in the pocket, speeding up for ever.
    placeBall(2, 0.0f, -0.5f);
    world.balls[2].direction = Vec3{0.0f, 0.0f, 0.0f};
    for (int i = 0; i < 40 && world.balls[2].inPlay; i++) {
        pocketsOf(2);
        advanceBall(&world.balls[2], frameSeconds, 1.0f);
    }
    EXPECT_EQ(world.balls[2].inPlay, 0);
    EXPECT_EQ(soundRequests[soundPot], 1);
}

TEST_F(Pockets, ReverseFallRisesAndIsBroughtBack)
{
    world.reverseFall = 1;
    placeBall(2, 0.0f, -0.5f, 1, 0, 0.0f);
    frameSeconds = 0.01f;
    for (int i = 0; i < 50; i++) {
        pocketsOf(2);
    }
    EXPECT_NEAR(world.balls[2].direction.y, 1.0f, 1e-3f);

    // Above 10 units it stops at half the cloth height, which is below the
    // drop depth here (1 - 1/16 > 0.5), so it drops in the same call.
    world.balls[2].position.y = 10.5f;
    pocketsOf(2);
    EXPECT_EQ(world.balls[2].inPlay, 0);
    EXPECT_EQ(soundRequests[soundPot], 1);

    // With a low cloth, half its height is above the drop depth: the ball
    // drops all the same instead of rising again for ever.
    table.tableHeight = 0.1f;
    placeBall(3, 0.0f, -0.5f, 0, 1, 0.0f);
    world.balls[3].falling = 1;
    world.balls[3].position.y = 10.5f;
    pocketsOf(3);
    EXPECT_EQ(world.balls[3].inPlay, 0);
    EXPECT_EQ(soundRequests[soundPot], 2);
}

// Whatever G does on the way, a thrown ball ends: dropped out of play or, the
// cue ball, back on the table; never falling on toward non-finite values.
TEST_F(Pockets, ThrownBallsAlwaysEnd)
{
    struct Case {
        int ball;
        float y;  // where it is when the step finds it falling
        int flipEvery;  // frames between presses of G, 0 for none
    };
    const Case cases[] = {
        {3, 0.5f, 0}, {3, 0.5f, 7}, {3, 9.9f, 0}, {0, 0.5f, 13}, {3, -1e30f, 0},
        {3, NAN, 0},  {0, NAN, 0},
    };
    for (const Case& c : cases) {
        for (int reverse = 0; reverse < 2; reverse++) {
            world.reverseFall = reverse;
            placeBall(c.ball, 0.1f, 0.1f, 1, 0, 1.0f);
            world.balls[c.ball].falling = 1;
            world.balls[c.ball].position.y = c.y;
            frameSeconds = 1.0f / 60.0f;
            int frames = 0;
            while (world.balls[c.ball].falling && world.balls[c.ball].inPlay && frames < 100000) {
                if (c.flipEvery && ++frames % c.flipEvery == 0) {
                    world.reverseFall = !world.reverseFall;
                } else if (!c.flipEvery) {
                    frames++;
                }
                pocketsOf(c.ball);
                advanceBall(&world.balls[c.ball], frameSeconds, 1.0f);
            }
            const Ball& b = world.balls[c.ball];
            EXPECT_FALSE(b.falling && b.inPlay) << c.ball << " from " << c.y << " G " << reverse;
            EXPECT_TRUE(std::isfinite(b.position.x) && std::isfinite(b.position.y) &&
                        std::isfinite(b.position.z))
                << c.ball << " from " << c.y << " G " << reverse;
            EXPECT_EQ(b.inPlay, c.ball == 0 ? 1 : 0) << c.ball << " from " << c.y;
        }
    }
}

TEST_F(Pockets, CueBallIsRespotted)
{
    placeBall(0, 1.0f, 0.5f, 1, 0, 2.0f);
    world.balls[0].falling = 1;
    world.balls[0].position.y = 0.5f;
    pocketsOf(0);
    EXPECT_EQ(world.balls[0].position.x, -0.4f);
    EXPECT_EQ(world.balls[0].position.y, rest);
    EXPECT_EQ(world.balls[0].position.z, 0.0f);
    EXPECT_EQ(world.balls[0].speed, 0.0f);
    EXPECT_EQ(world.balls[0].falling, 0);
    EXPECT_EQ(world.balls[0].inPlay, 1);
    EXPECT_EQ(soundRequests[soundPot], 1);
}

TEST_F(Pockets, RespotSearchSkipsOccupiedSpots)
{
    // A ball half a diameter beyond the first spot: the spot moves on by
    // 0.01 until it is a diameter clear.
    placeBall(5, -0.4f - diameter * 0.5f, 0.0f);
    placeBall(0, 0.0f, 0.0f);
    respotCueBall(&world);
    const float gap = -0.4f - diameter * 0.5f - world.balls[0].position.x;
    EXPECT_GE(std::fabs(gap), diameter);
    EXPECT_LT(std::fabs(gap), diameter + 0.0101f);
    EXPECT_EQ(world.balls[0].position.z, 0.0f);

    // No free spot anywhere on the search line: the nearest line beside it.
    for (int k = 1; k < ballCount; k++) {
        placeBall(k, -0.4f - 0.02f * k, 0.0f);
    }
    placeBall(0, 0.3f, 0.2f);
    world.balls[0].position.y = 0.5f;
    world.balls[0].falling = 1;
    respotCueBall(&world);
    EXPECT_EQ(world.balls[0].position.z, diameter);
    EXPECT_EQ(world.balls[0].position.x, -0.4f);
    EXPECT_EQ(world.balls[0].falling, 0);
}

TEST_F(Pockets, OnlyTheDecidingBallRacksAnew)
{
    struct Case {
        GameType game;
        int ball;
        bool racks;
    } cases[] = {
        {15, 8, true}, {15, 9, false}, {9, 9, true}, {9, 8, false},
        {21, 8, false}, {21, 9, false}, {21, 21, false},
    };
    for (const Case& c : cases) {
        setUpTable();
        world.gameType = c.game;
        placeBall(1, 0.3f, 0.1f, 1, 0, 1.0f);
        placeBall(c.ball, 0.0f, -0.5f, 1, 0, 1.0f);
        world.balls[c.ball].falling = 1;
        world.balls[c.ball].position.y = 0.5f;
        pocketsOf(c.ball);
        EXPECT_EQ(soundRequests[soundPot], 1);
        if (c.racks) {
            // A rack stops and clears every ball, found rack file or not.
            EXPECT_EQ(world.balls[1].speed, 0.0f) << c.game << "/" << c.ball;
            EXPECT_EQ(world.balls[c.ball].falling, 0) << c.game << "/" << c.ball;
        } else {
            EXPECT_EQ(world.balls[c.ball].inPlay, 0) << c.game << "/" << c.ball;
            EXPECT_EQ(world.balls[1].speed, 1.0f) << c.game << "/" << c.ball;
        }
    }
}

// On the shipped tables a side pocket opens behind the cushion line, between
// its jaws: a ball rolled at it, straight or at an angle, soft or hard, must
// still drop in rather than stop at the clamp or bounce off the jaws.
using ShippedTables = DataDirTest;

TEST_F(ShippedTables, SidePocketsTakeABallRolledAtThem)
{
    enter(std::string(BAIZE_FIXTURES) + "/../../data");
    const float degrees[] = {0.0f, 15.0f, -15.0f, 25.0f, -25.0f};
    const float speeds[] = {0.8f, 2.0f, 5.0f};
    for (int t = 0; t < 3; t++) {
        tableIndex = t;
        ASSERT_EQ(loadEquipmentFiles(), 0) << t;
        frameSeconds = 1.0f / 60.0f;
        for (int p = 0; p < table.pocketCount; p++) {
            const Pocket pocket = table.pockets[p];
            if (pocket.x != 0.0f) {
                continue;  // a corner
            }
            const float side = pocket.z > 0.0f ? 1.0f : -1.0f;
            for (float angle : degrees) {
                for (float speed : speeds) {
                    world.gameType = 21;
                    simfixture::resetBalls();
                    for (Ball& b : world.balls) {
                        b.inPlay = 0;
                    }
                    const float a = angle * 3.1415927f / 180.0f;
                    const float dx = std::sin(a), dz = side * std::cos(a);
                    simfixture::placeBall(0, -0.3f * table.tableExtentX, 0.0f);
                    simfixture::placeBall(1, pocket.x - 0.45f * dx, pocket.z - 0.45f * dz, dx, dz,
                                          speed);
                    for (int k = 0; k < 2; k++) {
                        world.balls[k].position.y = table.tableHeight + ballRadius;
                    }
                    for (int f = 0; f < 600 && world.balls[1].inPlay; f++) {
                        stepWorld();
                    }
                    EXPECT_EQ(world.balls[1].inPlay, 0)
                        << "table " << t << " pocket " << p << " at " << angle << " degrees, "
                        << speed << " m/s: ended at " << world.balls[1].position.x << ","
                        << world.balls[1].position.z;
                }
            }
        }
    }
}

}  // namespace
