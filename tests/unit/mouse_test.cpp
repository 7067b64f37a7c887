#include <algorithm>

#include <gtest/gtest.h>

#include "common/status.h"
#include "shell/app.h"
#include "shell/assists.h"
#include "shell/mouse.h"
#include "tabledata/tables.h"

namespace {

class Mouse : public ::testing::Test {
protected:
    void SetUp() override
    {
        ballRadius = 0.03f;
        cueRestOffset = 0.1f;
        cuePullLimit = 0.3f;
        cameraDistanceMin = 1.0f;
        cameraDistanceMax = 5.0f;
        cameraDistance = 3.0f;
        frameSeconds = 0.01f;
        zoomKeyHeld = elevateKeyHeld = strokeKeyHeld = 0;
        cueOffset = 0.2f;
        strokeSpeed = 4.0f;
        cueElevation = 0.5f;
        cameraYawDelta = 7.0f;
        cameraHeightDelta = 8.0f;
    }
    void TearDown() override { zoomKeyHeld = elevateKeyHeld = strokeKeyHeld = fineAimHeld = 0; }
};

TEST_F(Mouse, KeysChooseOneModeInPrecedence)
{
    struct Case {
        int zoom, elevate, stroke;
        float distance, elevation, offset, speed, yaw, height;
    } cases[] = {
        // dx = 3, dy = 10, frame 0.01: each mode moves its value by 0.1.
        {1, 1, 1, 3.1f, 0.5f, 0.2f, 4.0f, 0.0f, 0.0f},   // zoom wins
        {0, 1, 1, 3.0f, 0.6f, 0.2f, 4.0f, 0.0f, 0.0f},   // then elevation
        {0, 0, 1, 3.0f, 0.5f, 0.3f, 10.0f, 0.0f, 0.0f},  // then the stroke
        {0, 0, 0, 3.0f, 0.5f, 0.13f, 0.0f, 3.0f, 10.0f}, // free: cue back at rest
    };
    for (const Case& c : cases) {
        SetUp();
        zoomKeyHeld = c.zoom;
        elevateKeyHeld = c.elevate;
        strokeKeyHeld = c.stroke;
        applyMouseReading(3.0f, 10.0f);
        const char* mode = c.zoom ? "zoom" : c.elevate ? "elevate" : c.stroke ? "stroke" : "free";
        EXPECT_FLOAT_EQ(cameraDistance, c.distance) << mode;
        EXPECT_FLOAT_EQ(cueElevation, c.elevation) << mode;
        EXPECT_FLOAT_EQ(cueOffset, c.offset) << mode;
        EXPECT_EQ(strokeSpeed, c.speed) << mode;
        EXPECT_EQ(cameraYawDelta, c.yaw) << mode;
        EXPECT_EQ(cameraHeightDelta, c.height) << mode;
    }
}

TEST_F(Mouse, ShiftMakesEveryModeMoveOneFifth)
{
    // dx = 15, dy = 50 with Shift moves as dx = 3, dy = 10 without.
    const int modes[][3] = {{1, 0, 0}, {0, 1, 0}, {0, 0, 1}, {0, 0, 0}};
    for (const auto& m : modes) {
        float plain[6], fine[6];
        for (int shift = 0; shift < 2; shift++) {
            SetUp();
            zoomKeyHeld = m[0];
            elevateKeyHeld = m[1];
            strokeKeyHeld = m[2];
            fineAimHeld = shift;
            applyMouseReading(shift ? 15.0f : 3.0f, shift ? 50.0f : 10.0f);
            float* out = shift ? fine : plain;
            const float values[6] = {cameraDistance, cueElevation,  cueOffset,
                                     strokeSpeed,    cameraYawDelta, cameraHeightDelta};
            std::copy(values, values + 6, out);
        }
        for (int i = 0; i < 6; i++) {
            EXPECT_FLOAT_EQ(fine[i], plain[i]) << "mode " << m[0] << m[1] << m[2] << " value " << i;
        }
    }
}

TEST_F(Mouse, Clamps)
{
    zoomKeyHeld = 1;
    applyMouseReading(0.0f, -1000.0f);
    EXPECT_EQ(cameraDistance, 1.0f);
    applyMouseReading(0.0f, 1000.0f);
    EXPECT_EQ(cameraDistance, 5.0f);
    cameraDistanceMin = 6.0f;  // limits the wrong way round: the maximum wins
    applyMouseReading(0.0f, 0.0f);
    EXPECT_EQ(cameraDistance, 5.0f);

    zoomKeyHeld = 0;
    elevateKeyHeld = 1;
    const float elevations[][2] = {{-1000.0f, 0.1f}, {0.0f, 0.1f}, {1000.0f, 1.0f}};
    for (const auto& e : elevations) {
        applyMouseReading(0.0f, e[0]);
        EXPECT_EQ(cueElevation, e[1]) << e[0];
    }
    cueElevation = 0.2f;
    frameSeconds = 0.125f;
    applyMouseReading(0.0f, -0.8f);  // exactly onto 0.1
    EXPECT_EQ(cueElevation, 0.1f);
    frameSeconds = 0.01f;

    elevateKeyHeld = 0;
    strokeKeyHeld = 1;
    applyMouseReading(0.0f, -1000.0f);
    EXPECT_FLOAT_EQ(cueOffset, 0.8f * ballRadius);
    EXPECT_EQ(strokeSpeed, 1000.0f);
    applyMouseReading(0.0f, 0.0f);  // held still: tip stays, no speed
    EXPECT_FLOAT_EQ(cueOffset, 0.8f * ballRadius);
    EXPECT_EQ(strokeSpeed, 0.0f);
    applyMouseReading(0.0f, 1000.0f);
    EXPECT_FLOAT_EQ(cueOffset, cuePullLimit + ballRadius);
}

TEST_F(Mouse, TipStaysInsideUntilAFreeReading)
{
    strokeKeyHeld = 1;
    applyMouseReading(0.0f, -1000.0f);
    strokeKeyHeld = 0;
    elevateKeyHeld = 1;
    applyMouseReading(0.0f, 5.0f);
    EXPECT_LT(cueOffset, ballRadius);
    elevateKeyHeld = 0;
    applyMouseReading(0.0f, 0.0f);
    EXPECT_FLOAT_EQ(cueOffset, ballRadius + cueRestOffset);
}

TEST_F(Mouse, ReadingsComeFromThePlatform)
{
    // The null platform's mouse never moves: a free reading of (0, 0).
    readMouse();
    EXPECT_EQ(cameraYawDelta, 0.0f);
    EXPECT_EQ(cameraHeightDelta, 0.0f);
    EXPECT_EQ(strokeSpeed, 0.0f);
    EXPECT_FLOAT_EQ(cueOffset, ballRadius + cueRestOffset);
    appActive = 1;
    EXPECT_EQ(initMouse(), 0);
    appActive = 0;
}

}  // namespace
