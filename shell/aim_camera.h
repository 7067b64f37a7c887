// The camera (and with it the cue, which lies on the camera's side of the
// cue ball) turned onto a stroke's line.
#pragma once

// angle: degrees in the table plane, 0 along +x, 90 along +z.
void turnCameraToStroke(float angle);
