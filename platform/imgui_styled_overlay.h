// The styled overlay parts drawn with ImGui's draw lists. Private to
// platform/.
#pragma once

#include "platform/overlay.h"

// Everything of the overlay but the aim preview and the tip diagram, over a
// width x height frame.
void imguiDrawStyledOverlay(const Overlay* overlay, float width, float height);
// Frees the font's texture; the GL context must still be current.
void imguiStopStyledOverlay();
