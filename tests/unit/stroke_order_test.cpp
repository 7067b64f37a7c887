// A push and the release of S in one frame still strike: movement made
// while S was down is stroke movement, in input files and in live play.
#include <gtest/gtest.h>

#include "platform/device.h"
#include "platform/null_platform.h"
#include "platform/platform.h"
#include "render/render.h"
#include "shell/main_loop.h"
#include "shell/script.h"
#include "shell/state_dump.h"
#include "sim_fixture.h"

using namespace simfixture;

namespace {

class StrokeOrder : public ::testing::Test {
protected:
    void SetUp() override
    {
        setUpTable();
        placeBall(0, 0.0f, 0.0f);
        world.cueTipOffset = Vec3{-0.02f, 0.0f, 0.0f};
        graphicsDevice = nullptr;
        appActive = 1;
        frameCount = 0;
        cameraYawDelta = cameraHeightDelta = 0.0f;
        zoomKeyHeld = elevateKeyHeld = strokeKeyHeld = 0;
    }
    void TearDown() override
    {
        frameTimeOverride = -1.0f;
        strokeKeyHeld = 0;
    }
    static ScriptLine line(float dt, int dy, std::initializer_list<int> keys)
    {
        ScriptLine l{};
        l.dt = dt;
        l.dy = dy;
        l.repeat = 1;
        for (int k : keys) {
            l.keys[l.keyCount++] = k;
        }
        return l;
    }
};

TEST_F(StrokeOrder, InputLineReadsMovementBeforeItsKeyUps)
{
    struct Case {
        const char* name;
        std::vector<ScriptLine> lines;
        bool strikes;
        int heldAfter;
    } cases[] = {
        {"push, release", {line(0.016f, 0, {vkS}), line(0.048f, -15, {-vkS})}, true, 0},
        {"press, push, release in one", {line(0.048f, -15, {vkS, -vkS})}, true, 0},
        {"release, press again", {line(0.016f, 0, {vkS}), line(0.048f, -15, {-vkS, vkS})}, true, 1},
        {"released before", {line(0.016f, 0, {vkS}), line(0.016f, 0, {-vkS}),
                             line(0.048f, -15, {})}, false, 0},
    };
    for (const Case& c : cases) {
        SetUp();
        Script script;
        script.lines = c.lines;
        runScriptedLoop(&script, -1);
        EXPECT_EQ(world.balls[0].speed > 0.0f, c.strikes) << c.name;
        EXPECT_EQ(strokeKeyHeld, c.heldAfter) << c.name;
        EXPECT_EQ(cameraHeightDelta, c.strikes ? 0.0f : -15.0f) << c.name;
    }
}

TEST_F(StrokeOrder, LiveKeyUpAfterThePushInTheSameFrame)
{
    PlatformEvent down{};
    down.type = platformEventKeyDown;
    down.key = vkS;
    nullQueueEvent(&down, 0, 0);
    frameTimeOverride = 0.016f;
    runMainLoop(1);
    ASSERT_EQ(strokeKeyHeld, 1);
    EXPECT_EQ(world.balls[0].speed, 0.0f);

    // The push reaches the game first, then S comes up; one frame reads both.
    PlatformEvent up = down;
    up.type = platformEventKeyUp;
    nullQueueEvent(&up, 0, -15);
    frameTimeOverride = 0.048f;
    runMainLoop(2);
    EXPECT_EQ(strokeKeyHeld, 0);
    EXPECT_GT(world.balls[0].speed, 0.0f) << "the push struck";
    EXPECT_EQ(cameraHeightDelta, 0.0f) << "the push did not move the camera";
}

}  // namespace
