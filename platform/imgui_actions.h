// The call and choice buttons drawn with ImGui while the pointer is out.
// Private to platform/.
#pragma once

#include "platform/overlay.h"

// In the overlay's look: the styled parts' font and panels, or plain
// buttons in ImGui's own font. Labels too long for a button shrink to fit.
void imguiDrawActions(const OverlayActions* actions, int styled, float width, float height);
