// The overlay's ImGui drawing, on the current GL context. Private to platform/.
#pragma once

#include "platform/overlay.h"

// Draws into the bound framebuffer of width x height pixels. Starts ImGui on
// the first call.
void imguiOverlayDraw(const Overlay* overlay, int width, int height);
// Frees ImGui's GL objects; the context must still be current.
void imguiOverlayStop();
