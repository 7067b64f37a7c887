// The overlay over the frame (help, status, strength meter, aim preview) and
// the aim preview's path in world space, which the frame projects into it.
#pragma once

#include <cstdint>

#include "math/vecmath.h"
#include "platform/overlay.h"

constexpr int previewMaxPoints = 512;

// The aim preview in world units; pointCount 0 when there is none.
struct PreviewPath {
    int32_t pointCount;
    Vec3 points[previewMaxPoints];  // the cue ball's centre along its way
    int32_t hasContact;             // it meets a ball at contactCentre
    Vec3 contactCentre;             // the cue ball's centre then (the ghost ball)
    int32_t objectBall;             // the ball it meets first, or -1
    Vec3 objectFrom, objectTo;      // the object ball's way after the contact
};

// Lifetime: whole run. Filled by the shell before each frame.
extern Overlay overlay;
extern PreviewPath previewPath;

// Projects previewPath into overlay.preview with the view and projection of
// the current frame; points behind the eye are clipped away.
void projectPreview(const Mat4* view, const Mat4* projection);
// A point of the world in window fractions (x right, y down) through view and
// projection; 0 when it lies behind the eye.
int projectToWindow(const Vec3& p, const Mat4* view, const Mat4* projection, float* x, float* y);
