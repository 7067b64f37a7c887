// The full model's shots end in the same place at every frame rate.
#include <cmath>

#include <gtest/gtest.h>

#include "data_dir.h"
#include "full_fixture.h"
#include "tabledata/racks.h"

using namespace fullfixture;

namespace {

class FullFrameRate : public DataDirTest {
protected:
    void SetUp() override
    {
        DataDirTest::SetUp();
        enter("golden");
        ASSERT_EQ(loadEquipmentFiles(), 0);
        ASSERT_EQ(loadRacks(), 0);
    }
    void TearDown() override
    {
        world.physics = physicsClassic;
        std::memset(racks, 0, sizeof racks);
        DataDirTest::TearDown();
    }
    void rack()
    {
        std::memset(&world, 0, sizeof world);
        world.gameType = 15;
        ASSERT_EQ(rackBalls(&world), 0);
        world.tableAtRest = 1;
        world.physics = physicsFull;
    }
};

struct Final {
    Vec3 position[ballCount];
    int32_t inPlay[ballCount];
};

TEST_F(FullFrameRate, ShotsEndAlikeAtEveryFrameRate)
{
    const Shot shots[] = {
        {5.5f, 0.0f, 0.0f, 0.0f, 0.0f},      // the break, straight on
        {4.0f, 1.5f, 0.3f, -0.35f, 5.0f},    // drawn with side into the rack's edge
        {3.0f, -20.0f, -0.2f, 0.4f, 25.0f},  // follow with side from a raised cue
    };
    for (const Shot& shot : shots) {
        Final first{};
        bool haveFirst = false;
        for (float fps : {60.0f, 30.0f, 144.0f, 500.0f}) {
            rack();
            play(shot, fps, nullptr);
            ASSERT_EQ(world.tableAtRest, 1) << fps;
            if (!haveFirst) {
                for (int k = 0; k < ballCount; k++) {
                    first.position[k] = world.balls[k].position;
                    first.inPlay[k] = world.balls[k].inPlay;
                }
                haveFirst = true;
                continue;
            }
            for (int k = 0; k < ballCount; k++) {
                EXPECT_EQ(world.balls[k].inPlay, first.inPlay[k]) << shot.angle << " " << fps << " " << k;
                EXPECT_NEAR(world.balls[k].position.x, first.position[k].x, 1e-4f) << fps << " " << k;
                EXPECT_NEAR(world.balls[k].position.z, first.position[k].z, 1e-4f) << fps << " " << k;
            }
        }
    }
}

// Pockets catch by the table file's circles and jaws are cushions: a ball
// sent at a corner pocket drops, one sent at its jaw comes back out.
TEST_F(FullFrameRate, PocketsCatchAndJawsRebound)
{
    static ShotLog log;
    const Vec3 corner = table.pockets[2];  // (0.99, 0.495)
    struct Case {
        float aimOffset;  // metres beside the pocket centre, across the aim
        bool drops;
    } cases[] = {{0.0f, true}, {0.07f, false}};
    for (const Case& c : cases) {
        std::memset(&world, 0, sizeof world);
        placeRack(&world, nullptr);
        world.gameType = 15;
        world.tableAtRest = 1;
        world.physics = physicsFull;
        put(0, 0.55f, 0.05f);
        put(1, 0.0f, 0.0f);
        const float dx = corner.x - 0.55f, dz = corner.z - 0.05f;
        const float length = std::sqrt(dx * dx + dz * dz);
        const float tx = corner.x + c.aimOffset * dz / length, tz = corner.z - c.aimOffset * dx / length;
        const float angle = std::atan2(tz - 0.05f, tx - 0.55f) * 57.29578f;
        play(Shot{1.5f, angle, 0.0f, 0.0f, 0.0f}, 60.0f, &log);
        const ShotEvent* pocket = findEvent(log, shotPocket, 0);
        const ShotEvent* cushion = findEvent(log, shotCushion, 0);
        EXPECT_EQ(pocket != nullptr, c.drops) << c.aimOffset;
        EXPECT_EQ(cushion != nullptr, !c.drops) << c.aimOffset;
        // A dropped cue ball is set back on the table; either way it rests on it.
        EXPECT_EQ(world.balls[0].inPlay, 1);
        EXPECT_EQ(world.balls[0].falling, 0);
        EXPECT_EQ(world.tableAtRest, 1);
    }
}

// A break at the cue ball speed most players give it (7 to 9 m/s) leaves
// few balls where the rack put them.
TEST_F(FullFrameRate, BreakSpreadsTheRack)
{
    for (float cueSpeed : {4.5f, 5.5f, 7.0f}) {
        rack();
        Vec3 spots[ballCount];
        for (int k = 0; k < ballCount; k++) {
            spots[k] = world.balls[k].position;
        }
        play(Shot{cueSpeed, 0.0f, 0.0f, 0.0f, 0.0f}, 60.0f, nullptr);
        int packed = 0;
        for (int k = 1; k <= 15; k++) {
            const Ball& b = world.balls[k];
            const float dx = b.position.x - spots[k].x, dz = b.position.z - spots[k].z;
            if (b.inPlay && std::sqrt(dx * dx + dz * dz) < 2.0f * ballDiameter) {
                packed++;
            }
        }
        EXPECT_LE(packed, 3) << cueSpeed;
    }
}

}  // namespace
