#include <gtest/gtest.h>

#include "sim_fixture.h"

using namespace simfixture;

namespace {

class Step : public ::testing::Test {
protected:
    void SetUp() override { setUpTable(); }

    // No two balls on the cloth closer than a diameter (less rounding).
    static void expectNoOverlap(const char* when)
    {
        for (int j = 0; j < ballCount; j++) {
            for (int k = j + 1; k < ballCount; k++) {
                if (!world.balls[j].inPlay || !world.balls[k].inPlay || world.balls[j].position.y < rest ||
                    world.balls[k].position.y < rest) {
                    continue;
                }
                EXPECT_GE(horizontalDistance(j, k), diameter * (1.0f - 2e-4f))
                    << when << ": balls " << j << " and " << k;
            }
        }
    }
};

TEST_F(Step, RestingTableStaysPut)
{
    placeBall(0, -0.3f, 0.1f);
    placeBall(1, 0.2f, -0.2f);
    placeBall(2, 0.2f + diameter, -0.2f);  // touching, not moving
    matRotationY(&world.balls[1].orientation, 0.7f);
    const Ball before[3] = {world.balls[0], world.balls[1], world.balls[2]};
    stepWorld();
    for (int k = 0; k < 3; k++) {
        EXPECT_EQ(0, std::memcmp(&before[k].position, &world.balls[k].position, sizeof(Vec3)));
        EXPECT_EQ(0, std::memcmp(&before[k].orientation, &world.balls[k].orientation, sizeof(Mat4)));
    }
    EXPECT_EQ(world.tableAtRest, 1);
    EXPECT_EQ(soundRequests[soundClick] + soundRequests[soundBounce] + soundRequests[soundPot], 0);
}

TEST_F(Step, LoneBallSlowsMovesAndRolls)
{
    frameSeconds = 0.125f;
    placeBall(3, -0.5f, 0.0f, 1, 0, 2.0f);
    stepWorld();
    const float speed = (1.0f - 0.125f * rollingFriction) * 2.0f;
    EXPECT_FLOAT_EQ(world.balls[3].speed, speed);
    EXPECT_FLOAT_EQ(world.balls[3].position.x, -0.5f + speed * 0.125f);
    EXPECT_EQ(world.balls[3].position.z, 0.0f);
    EXPECT_EQ(world.tableAtRest, 0);
    // Rolled about -z by 20 x speed x time: the top of the ball moves to +x.
    const float angle = spinRate * speed * 0.125f;
    const Vec3 top{0.0f, 1.0f, 0.0f};
    Vec3 turned;
    vec3TransformCoord(&turned, &top, &world.balls[3].orientation);
    EXPECT_NEAR(turned.x, std::sin(angle), 1e-5f);
    EXPECT_NEAR(turned.y, std::cos(angle), 1e-5f);
    EXPECT_NEAR(turned.z, 0.0f, 1e-6f);
}

TEST_F(Step, StopSpeedThreshold)
{
    // Speeds after this step's friction, frame time chosen so the factor
    // is exact where it matters.
    struct Case {
        float frame, speed;
        bool moving;
    } cases[] = {
        {0.125f, 0.09f / (1.0f - 0.125f * 0.7f), false},
        {0.125f, 1.0f, true},
        {0.0f, 0.1f, true},      // exactly the stop speed counts as moving
        {0.0f, 0.0999f, false},
        {2.0f, 50.0f, false},    // a long pause stops everything
        {1.0f / 0.7f, 50.0f, false},
    };
    for (const Case& c : cases) {
        setUpTable();
        frameSeconds = c.frame;
        placeBall(4, 0.0f, 0.2f, 0, 1, c.speed);
        placeBall(5, 0.5f, 0.0f, -1, 0, c.speed);
        stepWorld();
        EXPECT_EQ(world.tableAtRest, c.moving ? 0 : 1) << c.frame << " " << c.speed;
        if (!c.moving) {
            EXPECT_EQ(world.balls[4].speed, 0.0f);
            EXPECT_EQ(world.balls[4].position.z, 0.2f);
            EXPECT_EQ(world.balls[5].position.x, 0.5f);
        }
    }
}

TEST_F(Step, NoBallInPlayIsAtRest)
{
    world.balls[7].speed = 3.0f;  // out of play: no friction, no rest test
    world.balls[7].position = Vec3{-5.0f, 0.0f, 0.0f};
    stepWorld();
    EXPECT_EQ(world.tableAtRest, 1);
    EXPECT_EQ(world.balls[7].speed, 3.0f);
    EXPECT_EQ(world.balls[7].position.x, -5.0f);  // its direction is (0, 0, -1)
    EXPECT_LT(world.balls[7].position.z, 0.0f);   // but a potted ball keeps drifting
    EXPECT_EQ(soundRequests[soundBounce] + soundRequests[soundPot], 0);
}

TEST_F(Step, HeadOnPairClicksOnce)
{
    frameSeconds = 0.125f;
    placeBall(0, 0.0f, 0.0f, 1, 0, 2.0f);
    placeBall(1, 0.1f, 0.0f, -1, 0, 2.0f);
    stepWorld();
    EXPECT_EQ(soundRequests[soundClick], 1);
    EXPECT_LT(world.balls[0].direction.x, 0.0f);
    EXPECT_GT(world.balls[1].direction.x, 0.0f);
    expectNoOverlap("head on");
}

TEST_F(Step, StruckBallHitsTheNextInTheSameFrame)
{
    // 0 runs into 1, which in the same frame reaches 2. Each ball travels
    // one frame's worth in all, and nobody ends inside anybody.
    frameSeconds = 0.125f;
    placeBall(0, -0.2f, 0.0f, 1, 0, 2.0f);
    placeBall(1, -0.1f, 0.0f);
    placeBall(2, 0.0f, 0.0f);
    stepWorld();
    EXPECT_EQ(soundRequests[soundClick], 2);
    EXPECT_NEAR(world.balls[0].speed, 0.0f, 1e-5f);
    EXPECT_NEAR(world.balls[1].speed, 0.0f, 1e-5f);
    const float speed = (1.0f - 0.125f * rollingFriction) * 2.0f;
    EXPECT_NEAR(world.balls[2].speed, speed, 1e-5f);
    // Total travel of the line is one frame of the moving speed.
    const float travel = (world.balls[0].position.x + 0.2f) + (world.balls[1].position.x + 0.1f) +
                         world.balls[2].position.x;
    EXPECT_NEAR(travel, speed * 0.125f, 1e-5f);
    expectNoOverlap("after the chain");
}

TEST_F(Step, TouchingBallsCollideAtOnce)
{
    // A frozen pair pushed from behind: the contact is at the very start.
    frameSeconds = 0.125f;
    placeBall(0, 0.0f, 0.0f, 1, 0, 2.0f);
    placeBall(1, diameter, 0.0f);
    stepWorld();
    EXPECT_EQ(soundRequests[soundClick], 1);
    EXPECT_NEAR(world.balls[0].position.x, 0.0f, 1e-6f);
    EXPECT_NEAR(world.balls[1].speed, (1.0f - 0.125f * rollingFriction) * 2.0f, 1e-5f);
}

TEST_F(Step, SinkingBallIsPassedThrough)
{
    frameSeconds = 0.125f;
    placeBall(0, -0.2f, 0.0f, 1, 0, 2.0f);
    placeBall(1, -0.1f, 0.0f);
    world.balls[1].position.y = rest - 0.01f;
    stepWorld();
    EXPECT_EQ(soundRequests[soundClick], 0);
    EXPECT_EQ(world.balls[1].speed, 0.0f);
}

TEST_F(Step, BreakOfATightClusterLeavesNoOverlaps)
{
    // Fifteen balls in a triangle with half-millimetre gaps, struck hard, on
    // a cloth wide enough that cushions and edges (which move balls without
    // looking at their neighbours) never come into it.
    table.tableExtentX = 40.0f;
    table.tableExtentZ = 40.0f;
    table.pocketCount = 0;
    table.cushionChainCount = 0;
    const float gap = 0.0005f, pitch = diameter + gap;
    int k = 1;
    for (int row = 0; row < 5; row++) {
        for (int i = 0; i <= row; i++) {
            placeBall(k++, 0.3f + row * pitch * 0.8660254f,
                      (i - row * 0.5f) * pitch);
        }
    }
    placeBall(0, -0.5f, 0.001f, 1, 0, 0.0f);
    world.cueTipOffset = Vec3{-0.1f, 0.0f, 0.0f};
    cueOffset = radius * 0.8f;
    strokeSpeed = 60.0f;  // about 8.6 units per second
    frameSeconds = 1.0f / 30.0f;
    for (int frame = 0; frame < 200; frame++) {
        stepWorld();
        cueOffset = radius + 0.1f;
        expectNoOverlap("during the break");
        if (HasFailure()) {
            FAIL() << "frame " << frame;
        }
    }
    EXPECT_GT(soundRequests[soundClick], 15);
    EXPECT_EQ(world.contactLimitHits, 0);
}

TEST_F(Step, ContactBoundEndsTheStep)
{
    // A row of six touching balls struck from one end needs five contacts;
    // with room for two the step stops resolving and moves on.
    frameSeconds = 0.125f;
    placeBall(0, -0.2f, 0.0f, 1, 0, 2.0f);
    for (int k = 1; k <= 5; k++) {
        placeBall(k, -0.1f + (k - 1) * diameter, 0.0f);
    }
    const int hitsBefore = world.contactLimitHits;
    maxContactsPerStep = 2;
    stepWorld();
    EXPECT_EQ(soundRequests[soundClick], 2);
    EXPECT_EQ(world.contactLimitHits, hitsBefore + 1);
    EXPECT_GT(world.balls[2].speed, 0.0f);  // the second contact was resolved...
    EXPECT_EQ(world.balls[5].speed, 0.0f);  // ...the end of the row never reached

    setUpTable();
    frameSeconds = 0.125f;
    placeBall(0, -0.2f, 0.0f, 1, 0, 2.0f);
    for (int k = 1; k <= 5; k++) {
        placeBall(k, -0.1f + (k - 1) * diameter, 0.0f);
    }
    stepWorld();
    EXPECT_EQ(soundRequests[soundClick], 5);
    EXPECT_GT(world.balls[5].speed, 1.0f);
    EXPECT_EQ(world.contactLimitHits, 0);
}

}  // namespace
