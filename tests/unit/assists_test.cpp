#include <string>

#include "platform/platform.h"
#include "render/overlay.h"
#include "render_fakes.h"
#include "shell/assists.h"
#include "shell/keys.h"
#include "shell/main_loop.h"
#include "shell/script.h"
#include "shell/state_dump.h"

namespace {

class AssistTest : public RenderTest {
protected:
    void SetUp() override
    {
        RenderTest::SetUp();
        makeAllModels();
        aimPreviewOn = strengthMeterOn = helpShown = hintOn = 0;
        fineAimHeld = strokeSpeedShown = 0;
        hintSecondsLeft = 0.0f;
        statusNoteSeconds = 0.0f;
        lastStrokeSpeed = -1.0f;
        strokeKeyHeld = zoomKeyHeld = elevateKeyHeld = 0;
        ballRadius = 0.025f;
        cueRestOffset = 0.05f;
        cuePullLimit = 0.3f;
        world.balls[0].inPlay = 1;
        world.balls[0].position = Vec3{0.0f, restHeight(), 0.0f};
    }
    void TearDown() override
    {
        aimPreviewOn = strengthMeterOn = helpShown = hintOn = 0;
        strokeKeyHeld = 0;
        RenderTest::TearDown();
    }

    // Runs frames of 1/60 s: mouse dy, keys before the first frame.
    void frames(int count, int dy = 0, std::initializer_list<int> keys = {})
    {
        Script script;
        ScriptLine line = {};
        line.dt = 1.0f / 60.0f;
        line.dy = dy;
        line.repeat = count;
        for (int key : keys) {
            line.keys[line.keyCount++] = key;
        }
        script.lines.push_back(line);
        runScriptedLoop(&script, -1);
    }

    const Overlay& shown() const { return device.lastOverlay; }
    int overlayCalls() const { return device.countCalls(callDrawOverlay); }
};

TEST_F(AssistTest, WithEveryAssistOffNoOverlayIsDrawn)
{
    frames(3, 20, {vkS});
    frames(1, -60);
    frames(30, 0, {-vkS});
    EXPECT_EQ(world.tableAtRest, 0);  // the stroke was played
    EXPECT_EQ(overlayCalls(), 0);
}

TEST_F(AssistTest, MeterShowsTheComingSpeedThenKeepsTheGivenOne)
{
    strengthMeterOn = 1;
    frames(1);
    EXPECT_EQ(overlayCalls(), 0) << "no meter without S";

    frames(2, 21, {vkS});  // pulling back: 21 counts a reading
    ASSERT_EQ(shown().meter.shown, 1);
    EXPECT_FLOAT_EQ(shown().meter.speed, 3.0f);
    EXPECT_LT(shown().meter.mark, 0.0f) << "no mark before the first stroke";
    EXPECT_EQ(shown().meter.fullScale, meterFullScale);

    frames(1, -56);  // through the ball: 8 m/s
    ASSERT_EQ(world.tableAtRest, 0);
    frames(5, 0, {-vkS});
    ASSERT_EQ(shown().meter.shown, 1) << "the given speed stays while the balls roll";
    EXPECT_FLOAT_EQ(shown().meter.speed, 8.0f);
    EXPECT_FLOAT_EQ(shown().meter.mark, 8.0f);
    EXPECT_FLOAT_EQ(lastStrokeSpeed, 8.0f);

    // Until the table rests; then only S shows it again, marked at 8.
    for (int i = 0; i < 3000 && !world.tableAtRest; i++) {
        frames(1);
    }
    ASSERT_EQ(world.tableAtRest, 1);
    device.clearCalls();
    frames(1);
    EXPECT_EQ(overlayCalls(), 0);
    frames(1, 7, {vkS});
    EXPECT_FLOAT_EQ(shown().meter.speed, 1.0f);
    EXPECT_FLOAT_EQ(shown().meter.mark, 8.0f);
}

TEST_F(AssistTest, HintForFiveSecondsAndHelpWithStatusOnH)
{
    hintOn = 1;
    hintSecondsLeft = hintSeconds;
    frames(290);  // 4.83 s
    EXPECT_STREQ(shown().hint, "H: help");
    EXPECT_EQ(shown().helpLineCount, 0);
    EXPECT_STREQ(shown().status, "");
    frames(20);
    device.clearCalls();
    frames(1);
    EXPECT_EQ(overlayCalls(), 0) << "the hint is gone after five seconds";

    for (int k = 1; k <= 9; k++) {
        world.balls[k].inPlay = k != 4 && k != 7;
        world.balls[k].position = Vec3{0.2f * static_cast<float>(k), restHeight(), 0.3f};
    }
    frames(1, 0, {vkH});
    ASSERT_GT(shown().helpLineCount, 5);
    std::string help;
    for (int i = 0; i < shown().helpLineCount; i++) {
        help += shown().help[i];
        help += '\n';
    }
    for (const char* key : {"Z held", "A held", "S held", "Shift", "P ", "R ", "U ", "H ",
                            "F12", "F1", "T ", "C ", "Q ", "B ", "G ", "W ", "L ", "M ", "Escape",
                            "left stick", "RT held", "d-pad", "Back"}) {
        EXPECT_NE(help.find(key), std::string::npos) << key;
    }
    EXPECT_STREQ(shown().status, "nine-ball | 7 ft bar table | cloth 2 of 6 | potted 2: 4 7");
    EXPECT_STREQ(shown().hint, "");

    frames(1, 0, {vkH});
    device.clearCalls();
    frames(1);
    EXPECT_EQ(overlayCalls(), 0) << "H switches both off again";
}

TEST_F(AssistTest, PreviewProjectsIntoTheWindowAndClipsBehindTheEye)
{
    const FrameView view = currentFrameView();
    updateCamera(&view);  // eye at +z of the cue ball, looking toward -z
    const float y = restHeight();
    previewPath.pointCount = 3;
    previewPath.points[0] = Vec3{0.0f, y, 0.0f};
    previewPath.points[1] = Vec3{0.0f, y, -0.5f};
    previewPath.points[2] = Vec3{0.3f, y, -0.8f};
    previewPath.hasContact = 1;
    previewPath.contactCentre = previewPath.points[2];
    previewPath.objectBall = 1;
    previewPath.objectFrom = Vec3{0.33f, y, -0.84f};
    previewPath.objectTo = Vec3{0.5f, y, -1.1f};
    projectPreview(&viewMatrix, &projectionMatrix);
    const OverlayPreview& p = overlay.preview;
    ASSERT_EQ(p.pathCount, 3);
    EXPECT_NEAR(p.path[0][0], 0.5f, 1e-4f) << "the cue ball is in the middle";
    EXPECT_NEAR(p.path[1][0], 0.5f, 1e-4f);
    EXPECT_LT(p.path[1][1], p.path[0][1]) << "farther away is higher up";
    EXPECT_LT(p.path[2][0], 0.5f) << "left-handed: +x is to the left seen from +z";
    EXPECT_EQ(p.ghostShown, 1);
    EXPECT_NEAR(p.ghostX, p.path[2][0], 1e-6f);
    EXPECT_GT(p.ghostRadius, 0.0f);
    EXPECT_LT(p.ghostRadius, 0.05f);
    EXPECT_EQ(p.objectLineShown, 1);

    // A path that starts behind the eye is cut at the near plane.
    previewPath.points[0] = Vec3{0.0f, y, 5.0f};
    projectPreview(&viewMatrix, &projectionMatrix);
    ASSERT_EQ(p.pathCount, 3);
    for (int i = 0; i < 3; i++) {
        EXPECT_TRUE(std::isfinite(p.path[i][0]) && std::isfinite(p.path[i][1])) << i;
    }
    previewPath.pointCount = 0;
    projectPreview(&viewMatrix, &projectionMatrix);
    EXPECT_EQ(p.pathCount, 0);
    EXPECT_EQ(p.ghostShown, 0);
}

// Keys that change what cannot be seen at once say what they did.
TEST_F(AssistTest, MeterAndCueKeysSayWhatTheyDid)
{
    strengthMeterOn = 1;
    const int32_t cues = cueCount;
    cueCount = 3;
    struct Case {
        int key;
        const char* note;
        int32_t* value;
        int want;
    } cases[] = {
        {vkM, "Strength meter off", &strengthMeterOn, 0},
        {vkM, "Strength meter on", &strengthMeterOn, 1},
        {vkQ, "Cue 2 of 3", &cueIndex, 1},
        {vkQ, "Cue 3 of 3", &cueIndex, 2},
        {vkQ, "Cue 1 of 3", &cueIndex, 0},
    };
    for (const Case& c : cases) {
        frames(1, 0, {c.key});
        frames(1, 0, {-c.key});
        EXPECT_STREQ(shown().status, c.note);
        EXPECT_EQ(*c.value, c.want) << c.note;
    }
    EXPECT_NE(keyNameFromCode(vkM), nullptr);
    cueCount = cues;
}

TEST_F(AssistTest, PreviewAndHelpKeysSwitchOnceAndAreRecordedNames)
{
    frames(1, 0, {vkP});
    EXPECT_EQ(aimPreviewOn, 1);
    frames(1, 0, {-vkP, vkP});
    EXPECT_EQ(aimPreviewOn, 0);
    for (int key : {vkP, vkR, vkU, vkH, vkShift, vkF12}) {
        EXPECT_NE(keyNameFromCode(key), nullptr) << key;
    }
}

} // namespace
