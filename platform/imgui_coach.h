// The coach's advice drawn with ImGui. Private to platform/.
#pragma once

#include "platform/overlay.h"

// Its words at the top middle of a width x height frame, and a cross where
// it says the cue ball stops.
void imguiDrawCoach(const OverlayCoach* coach, float width, float height);
