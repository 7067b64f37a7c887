// The styled overlay parts drawn with ImGui's draw lists. Private to
// platform/.
#pragma once

#include <imgui.h>

#include "platform/overlay.h"

// Everything of the overlay but the aim preview and the tip diagram, over a
// width x height frame.
void imguiDrawStyledOverlay(const Overlay* overlay, float width, float height);
// Frees the font's texture; the GL context must still be current.
void imguiStopStyledOverlay();

// The parts, for other overlays drawn in the same style after
// imguiDrawStyledOverlay in the same frame (it picks the font). Sizes are pixels;
// unit scales the padding and rounding (1 in a 768-line window).
float imguiStyledTextWidth(const char* text, float size);
// Text with its top at y, in the overlay's font; returns its width.
float imguiStyledText(ImDrawList* draw, float x, float y, float size, ImU32 colour,
                      const char* text);
void imguiStyledPanel(ImDrawList* draw, float x0, float y0, float x1, float y1, float unit);
// One line of text on a panel whose corner (pivot 0 or 1 in x and y) is at x, y.
void imguiStyledLine(ImDrawList* draw, const char* text, float x, float y, float pivotX,
                     float pivotY, float unit);
