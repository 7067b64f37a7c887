// The simulation on a copy of the world: it touches nothing of the game's,
// plays nothing, opens no file, and gives what the game's own frame gives.
#include <cstring>

#include <gtest/gtest.h>

#include "data_dir.h"
#include "platform/null_platform.h"
#include "shell/app.h"
#include "shell/game_frame.h"
#include "shell/mouse.h"
#include "simulation/simulation.h"
#include "sound/sound.h"
#include "tabledata/racks.h"
#include "tabledata/tables.h"

namespace {

class WorldCopy : public DataDirTest {
protected:
    void SetUp() override
    {
        DataDirTest::SetUp();
        enter("golden");
        ASSERT_EQ(loadEquipmentFiles(), 0);
        ASSERT_EQ(loadRacks(), 0);
        enter("x");  // no data files from here on
        std::memset(&world, 0, sizeof world);
        world.gameType = 15;
        ASSERT_EQ(rackBalls(&world), 0);
        world.tableAtRest = 1;
        world.cueTipOffset = Vec3{-0.1f, 0.0f, 0.003f};
        std::memset(soundRequests, 0, sizeof soundRequests);
    }
    void TearDown() override
    {
        std::memset(racks, 0, sizeof racks);
        DataDirTest::TearDown();
    }
};

// A break: the stroke in the first frame, then 20 s at 60 frames a second.
StepInput breakInput(int frame)
{
    return StepInput{1.0f / 60.0f, frame == 0 ? 0.01f : 0.2f, 30.0f};
}

TEST_F(WorldCopy, BreakOnACopyLeavesTheGameAloneAndMatchesItsFrames)
{
    const World before = world;
    const int playedBefore = nullAudioPlayCount();
    World copy = world;
    int counts[5] = {};
    StepEvents events;
    for (int f = 0; f < 1200; f++) {
        events.count = 0;
        events.dropped = 0;
        const StepInput input = breakInput(f);
        simulationStep(&copy, &input, &events);
        EXPECT_EQ(events.dropped, 0);
        for (int i = 0; i < events.count; i++) {
            counts[events.list[i].kind]++;
        }
    }
    EXPECT_EQ(std::memcmp(&world, &before, sizeof world), 0);
    EXPECT_EQ(soundRequests[soundClick] + soundRequests[soundStrike] + soundRequests[soundPot] +
                  soundRequests[soundBounce],
              0);
    EXPECT_EQ(nullAudioPlayCount(), playedBefore);
    EXPECT_EQ(counts[stepStrike], 1);
    EXPECT_GT(counts[stepClick], 5);
    EXPECT_EQ(copy.tableAtRest, 1);
    EXPECT_NE(std::memcmp(&copy, &before, sizeof copy), 0);

    // The game's own frames from the same start reach the same world and
    // hear what the copy reported.
    for (int f = 0; f < 1200; f++) {
        const StepInput input = breakInput(f);
        frameSeconds = input.frameSeconds;
        cueOffset = input.cueOffset;
        strokeSpeed = input.strokeSpeed;
        stepWorld();
    }
    EXPECT_EQ(std::memcmp(&world, &copy, sizeof world), 0);
    EXPECT_EQ(soundRequests[soundClick], counts[stepClick]);
    EXPECT_EQ(soundRequests[soundStrike], counts[stepStrike]);
    EXPECT_EQ(soundRequests[soundPot], counts[stepPot]);
    EXPECT_EQ(soundRequests[soundBounce], counts[stepBounce]);
}

TEST_F(WorldCopy, DecidingPotRacksTheCopyFromTheRacksInMemory)
{
    World copy = world;
    for (Ball& b : copy.balls) {
        b.speed = 0.0f;
    }
    // The 8 deep in a pocket, the 3 moved off its spot.
    Ball& eight = copy.balls[8];
    eight.position = Vec3{table.pockets[0].x, table.tableHeight - 2.0f * ballDiameter, table.pockets[0].z};
    eight.falling = 1;
    copy.balls[3].position.x += 0.5f;
    StepEvents events;
    events.count = 0;
    events.dropped = 0;
    const StepInput input{1.0f / 60.0f, 0.2f, 0.0f};
    simulationStep(&copy, &input, &events);
    int rerack = -1;
    for (int i = 0; i < events.count; i++) {
        if (events.list[i].kind == stepRerack) {
            rerack = i;
            break;
        }
    }
    ASSERT_GE(rerack, 0);
    ASSERT_LT(rerack + 1, events.count);
    EXPECT_EQ(events.list[rerack].ball, 8);
    EXPECT_EQ(events.list[rerack + 1].kind, stepPot);
    // Racked as the game's world was, here where no rack file is.
    for (int k = 0; k < ballCount; k++) {
        EXPECT_EQ(copy.balls[k].inPlay, world.balls[k].inPlay) << k;
        EXPECT_EQ(copy.balls[k].position.x, world.balls[k].position.x) << k;
        EXPECT_EQ(copy.balls[k].position.z, world.balls[k].position.z) << k;
    }
    EXPECT_EQ(soundRequests[soundPot], 0);
}

}  // namespace
