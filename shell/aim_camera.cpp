#include "shell/aim_camera.h"

#include <cmath>

#include "tabledata/tables.h"

void turnCameraToStroke(float angle)
{
    // The eye sits at (sin yaw, cos yaw) from the cue ball and the cue
    // strikes away from it.
    const float a = angle * 3.14159265f / 180.0f;
    cameraYaw = std::atan2(-std::cos(a), -std::sin(a));
}
