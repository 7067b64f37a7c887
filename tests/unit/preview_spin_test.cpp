#include <cmath>

#include <gtest/gtest.h>

#include "full_fixture.h"
#include "shell/aim_preview.h"

namespace {

using namespace fullfixture;

// The preview under full physics is the shot itself: after the contact it
// follows the cue ball, bent by its spin, to where the shot leaves it.
TEST(SpinPreview, FollowsDrawAndFollowToWhereTheShotStops)
{
    struct Case {
        const char* what;
        float height;
    } cases[] = {{"draw", -0.4f}, {"centre", 0.0f}, {"follow", 0.4f}};
    float endX[3];  // where the cue ball stops, from the contact along the aim
    for (int i = 0; i < 3; i++) {
        const Case& c = cases[i];
        setUpPoolTable();
        clearBalls();
        put(0, -0.3f, 0.0f);
        put(1, 0.0f, 0.004f);  // nearly full, the cue ball's way bent by its spin
        const Shot shot{2.0f, 0.0f, 0.0f, c.height, 5.0f};
        world.cueTipOffset = Vec3{-1.0f, 0.0f, 0.0f};
        StepInput stroke{0.0f, 0.0f, shot.speed * 7.0f};
        stroke.tipHeight = c.height;
        stroke.cueElevation = shot.elevation * 3.14159265f / 180.0f;
        static PreviewPath path;
        computeAimPreviewOf(&world, &stroke, &path);
        ASSERT_TRUE(path.hasContact) << c.what;
        EXPECT_EQ(path.objectBall, 1) << c.what;
        // Points after the contact, enough to draw the curve.
        int after = 0;
        while (after < path.pointCount &&
               (path.points[path.pointCount - 1 - after].x != path.contactCentre.x ||
                path.points[path.pointCount - 1 - after].z != path.contactCentre.z)) {
            after++;
        }
        EXPECT_GE(after, 5) << c.what;

        play(shot, 120.0f, nullptr);
        ASSERT_TRUE(world.tableAtRest) << c.what;
        const Vec3 end = path.points[path.pointCount - 1];
        const Vec3 real = world.balls[0].position;
        EXPECT_NEAR(end.x, real.x, 0.002f) << c.what;
        EXPECT_NEAR(end.z, real.z, 0.002f) << c.what;
        endX[i] = end.x - path.contactCentre.x;
    }
    // Draw comes back, follow goes through, a centre ball in between.
    EXPECT_LT(endX[0], -0.1f);
    EXPECT_LT(endX[0], endX[1]);
    EXPECT_LT(endX[1], endX[2]);
    EXPECT_GT(endX[2], 0.1f);
}

}  // namespace
