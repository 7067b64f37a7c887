// The tip diagram drawn with ImGui. Private to platform/.
#pragma once

#include "platform/overlay.h"

// In the bottom right corner of a width x height frame, above the hint.
void imguiDrawTipDiagram(const OverlayTip* tip, float width, float height);
