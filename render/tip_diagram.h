// The tip diagram of the overlay: where the cue meets the cue ball, and its
// pitch.
#pragma once

#include "platform/overlay.h"

// Where the cue starts to slip off the ball, as a fraction of the radius.
constexpr float tipSlipLimit = 0.5f;

// Fills out for a tip at (side, height) of the radius and a pitch in
// radians; shown 0 leaves it empty.
void fillTipDiagram(OverlayTip* out, int shown, float side, float height, float elevation);
