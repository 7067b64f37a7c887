// The aim preview, the replay and undo against the real shot, on the real
// tables and racks, through the game's own frames.
#include <unistd.h>

#include <cmath>
#include <string>

#include "platform/platform.h"
#include "render/overlay.h"
#include "render_fakes.h"
#include "shell/aim_preview.h"
#include "shell/assists.h"
#include "shell/main_loop.h"
#include "shell/replay.h"
#include "shell/script.h"
#include "sound/sound.h"
#include "tabledata/racks.h"

namespace {

const float frameTime = 1.0f / 120.0f;

class ShotAssistTest : public RenderTest {
protected:
    void SetUp() override
    {
        RenderTest::SetUp();
        makeAllModels();
        char cwd[4096];
        ASSERT_NE(getcwd(cwd, sizeof cwd), nullptr);
        oldDir = cwd;
        const std::string data = std::string(BAIZE_FIXTURES) + "/../../data";
        ASSERT_EQ(chdir(data.c_str()), 0) << data;
        ASSERT_EQ(loadRacks(), 0);
        aimPreviewOn = strengthMeterOn = helpShown = hintOn = 0;
        strokeKeyHeld = zoomKeyHeld = elevateKeyHeld = fineAimHeld = 0;
        lastStrokeCounts = 0.0f;
        forgetShots(0);
    }
    void TearDown() override
    {
        if (replayActive) {
            endReplay();
        }
        aimPreviewOn = 0;
        strokeKeyHeld = 0;
        std::memset(racks, 0, sizeof racks);
        EXPECT_EQ(chdir(oldDir.c_str()), 0);
        RenderTest::TearDown();
    }

    void rack(int tableNumber, GameType game)
    {
        tableIndex = tableNumber;
        ASSERT_EQ(loadEquipmentFiles(), 0);
        world.gameType = game;
        ASSERT_EQ(rackBalls(&world), 0);
        world.tableAtRest = 1;
    }

    void frames(int count, int dy = 0, std::initializer_list<int> keys = {})
    {
        Script script;
        ScriptLine line = {};
        line.dt = frameTime;
        line.dy = dy;
        line.repeat = count;
        for (int key : keys) {
            line.keys[line.keyCount++] = key;
        }
        script.lines.push_back(line);
        runScriptedLoop(&script, -1);
    }

    // The camera turned so the cue points along (x, z); one frame draws it.
    void aim(float x, float z)
    {
        cameraYaw = std::atan2(-x, -z);
        frames(1);
    }

    // Holds S, pushes the tip just into the ball with a reading of counts.
    void strike(float counts)
    {
        frames(1, 0, {vkS});
        cueOffset = ballRadius + 0.001f;
        frames(1, -static_cast<int>(counts));
        ASSERT_EQ(world.tableAtRest, 0) << "the stroke was played";
        frames(1, 0, {-vkS});
    }

    void runUntilRest()
    {
        for (int i = 0; i < 120 * 120 && !world.tableAtRest; i++) {
            frames(1);
        }
        ASSERT_EQ(world.tableAtRest, 1);
    }

    std::string oldDir;
};

bool sameBalls(const Ball* a, const Ball* b)
{
    for (int k = 0; k < ballCount; k++) {
        if (a[k].inPlay != b[k].inPlay || a[k].falling != b[k].falling ||
            std::memcmp(&a[k].position, &b[k].position, sizeof(Vec3)) != 0 ||
            std::memcmp(&a[k].direction, &b[k].direction, sizeof(Vec3)) != 0 ||
            std::memcmp(&a[k].orientation, &b[k].orientation, sizeof(Mat4)) != 0 ||
            a[k].speed != b[k].speed) {
            return false;
        }
    }
    return true;
}

// Where a ball moving from p along unit d first touches the resting ball at
// q: the smaller root of |p + s d - q| = diameter.
Vec3 touchPoint(const Vec3& p, const Vec3& d, const Vec3& q)
{
    const double fx = p.x - q.x, fz = p.z - q.z;
    const double b = fx * d.x + fz * d.z;
    const double c = fx * fx + fz * fz - double(ballDiameter) * ballDiameter;
    const double s = -b - std::sqrt(b * b - c);
    return Vec3{static_cast<float>(p.x + s * d.x), p.y, static_cast<float>(p.z + s * d.z)};
}

TEST_F(ShotAssistTest, PreviewMeetsTheBallTheRealShotMeetsWhereItMeetsIt)
{
    struct Aim {
        const char* name;
        float sideways;  // ball diameters beside the 1 ball's centre; NaN: at the cushion
    } aims[] = {{"straight", 0.0f}, {"thin cut", 0.93f}, {"grazing", 0.9995f},
                {"grazing within the touch tolerance", 1.0005f}, {"off a cushion", NAN}};
    int contacts = 0;
    for (int t = 0; t < 3; t++) {
        for (const Aim& a : aims) {
            const std::string name = std::string(a.name) + " on table " + std::to_string(t);
            rack(t, 9);
            const Vec3 cue = world.balls[0].position;
            const Vec3 one = world.balls[1].position;
            float x = one.x - cue.x, z = one.z - cue.z;
            const float length = std::sqrt(x * x + z * z);
            if (std::isnan(a.sideways)) {
                // Steeply across the table: a side cushion before any ball.
                const float along = x / length, across = z / length;
                x = along * 0.35f - across;
                z = across * 0.35f + along;
            } else {
                // Shifted at right angles to the line of the shot.
                const float shift = a.sideways * ballDiameter / length;
                const float sx = x - z * shift, sz = z + x * shift;
                x = sx;
                z = sz;
            }
            aim(x, z);
            lastStrokeCounts = 35.0f;  // 5 m/s
            aimPreviewOn = 1;
            frames(1);
            const PreviewPath preview = previewPath;
            aimPreviewOn = 0;
            ASSERT_GE(preview.pointCount, 2) << name;

            // The real shot, frame by frame until its first ball contact.
            strike(35.0f);
            int object = -1;
            Vec3 centre{0, 0, 0};
            int bounces = 0;
            for (int i = 0; i < 120 * 30 && !world.tableAtRest && object < 0; i++) {
                Ball before[ballCount];
                std::memcpy(before, world.balls, sizeof before);
                const int32_t clicks = soundRequests[soundClick];
                const int32_t rebounds = soundRequests[soundBounce];
                frames(1);
                bounces += soundRequests[soundBounce] - rebounds;
                if (soundRequests[soundClick] == clicks) {
                    continue;
                }
                float nearest = 1e30f;
                for (int k = 1; k < ballCount; k++) {
                    const float dx = before[k].position.x - before[0].position.x;
                    const float dz = before[k].position.z - before[0].position.z;
                    if (world.balls[k].speed > 0.0f && before[k].speed == 0.0f &&
                        dx * dx + dz * dz < nearest) {
                        nearest = dx * dx + dz * dz;
                        object = k;
                    }
                }
                ASSERT_GE(object, 1) << name;
                centre = touchPoint(before[0].position, before[0].direction,
                                    before[object].position);
            }
            if (preview.hasContact && bounces < previewCushions) {
                contacts++;
                EXPECT_EQ(preview.objectBall, object) << name;
                EXPECT_NEAR(preview.contactCentre.x, centre.x, 1e-4f) << name;
                EXPECT_NEAR(preview.contactCentre.z, centre.z, 1e-4f) << name;
            } else {
                EXPECT_TRUE(object < 0 || bounces >= previewCushions)
                    << name << ": the preview saw no ball before three cushions";
            }
            if (!std::isnan(a.sideways)) {
                EXPECT_EQ(preview.objectBall, 1) << name;
            }
            runUntilRest();
        }
    }
    EXPECT_GE(contacts, 6);
}

TEST_F(ShotAssistTest, UndoGivesBackEachShotAndReplayEndsWhereTheShotDid)
{
    rack(1, 15);
    Ball racked[ballCount];
    std::memcpy(racked, world.balls, sizeof racked);
    aim(0.0f, 0.0f);
    strike(60.0f);  // a break
    runUntilRest();
    Ball afterBreak[ballCount];
    std::memcpy(afterBreak, world.balls, sizeof afterBreak);
    ASSERT_FALSE(sameBalls(racked, afterBreak));

    aim(0.3f, 1.0f);
    strike(30.0f);
    runUntilRest();
    Ball afterSecond[ballCount];
    std::memcpy(afterSecond, world.balls, sizeof afterSecond);
    int32_t sounds[soundKindCount];
    std::memcpy(sounds, soundRequests, sizeof sounds);

    // The replay moves the balls again, and ends in the state the shot left.
    frames(1, 0, {vkR});
    ASSERT_EQ(replayActive, 1);
    EXPECT_FALSE(sameBalls(world.balls, afterSecond)) << "the balls run again";
    for (int i = 0; i < 120 * 120 && replayActive; i++) {
        frames(1);
    }
    EXPECT_EQ(replayActive, 0);
    EXPECT_TRUE(sameBalls(world.balls, afterSecond));
    EXPECT_EQ(std::memcmp(sounds, soundRequests, sizeof sounds), 0);

    // Cut short by a key: the same end.
    frames(1, 0, {-vkR, vkR});
    frames(10);
    ASSERT_EQ(replayActive, 1);
    EXPECT_STREQ(overlay.status, "Replay - any key ends it");
    frames(1, 0, {-vkR, vkQ});
    EXPECT_EQ(replayActive, 0);
    EXPECT_EQ(cueIndex, 0) << "the key that ended the replay did nothing else";
    EXPECT_TRUE(sameBalls(world.balls, afterSecond));

    // Undo twice goes back to the rack, exactly; a third has nothing left.
    frames(1, 0, {-vkQ, vkU});
    EXPECT_TRUE(sameBalls(world.balls, afterBreak));
    frames(1, 0, {-vkU, vkU});
    EXPECT_TRUE(sameBalls(world.balls, racked));
    frames(1, 0, {-vkU, vkU});
    EXPECT_TRUE(sameBalls(world.balls, racked));
    EXPECT_EQ(std::memcmp(sounds, soundRequests, sizeof sounds), 0);
    frames(1);
    EXPECT_STREQ(overlay.status, "Nothing to undo");
    // The shot undone can no longer be watched, and R says so.
    frames(1, 0, {-vkU, vkR});
    frames(1);
    EXPECT_EQ(replayActive, 0);
    EXPECT_STREQ(overlay.status, "Nothing to replay");
}

} // namespace
