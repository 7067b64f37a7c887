#include "platform/imgui_actions.h"

#include <imgui.h>

#include "platform/imgui_styled_overlay.h"

namespace {

struct Look {
    ImU32 fill, hover, chosen, edge, chosenEdge, text;
};

// The styled look's panels and amber keys; ImGui's dark buttons in the plain one.
const Look styledLook = {IM_COL32(12, 14, 18, 215), IM_COL32(48, 54, 64, 235),
                         IM_COL32(70, 58, 24, 235), IM_COL32(255, 255, 255, 60),
                         IM_COL32(250, 214, 120, 255), IM_COL32(240, 240, 236, 255)};
const Look plainLook = {IM_COL32(41, 74, 122, 220), IM_COL32(66, 150, 250, 230),
                        IM_COL32(15, 135, 250, 255), IM_COL32(110, 110, 128, 128),
                        IM_COL32(255, 255, 255, 255), IM_COL32(255, 255, 255, 255)};

float textWidth(int styled, const char* text, float size)
{
    return styled ? imguiStyledTextWidth(text, size)
                  : ImGui::GetFont()->CalcTextSizeA(size, 1e9f, 0.0f, text).x;
}

}  // namespace

void imguiDrawActions(const OverlayActions* a, int styled, float w, float h)
{
    if (!a->pointerOut || a->count <= 0) {
        return;
    }
    const Look& look = styled ? styledLook : plainLook;
    ImDrawList* draw = ImGui::GetForegroundDrawList();
    const int count = a->count < overlayActionMax ? a->count : overlayActionMax;
    for (int i = 0; i < count; i++) {
        const OverlayAction& b = a->list[i];
        const ImVec2 p0(b.x0 * w, b.y0 * h), p1(b.x1 * w, b.y1 * h);
        const float bh = p1.y - p0.y;
        const float rounding = styled ? bh * 0.2f : 3.0f;
        const ImU32 fill = i == a->hovered ? look.hover : b.chosen ? look.chosen : look.fill;
        draw->AddRectFilled(p0, p1, fill, rounding);
        draw->AddRect(p0, p1, b.chosen ? look.chosenEdge : look.edge, rounding, 0,
                      b.chosen ? 2.0f : 1.0f);
        // The plain look keeps ImGui's own 13-pixel font, as its panels do.
        float size = styled ? bh * 0.5f : ImGui::GetFontSize();
        const float room = (p1.x - p0.x) - bh * 0.5f;
        float tw = textWidth(styled, b.label, size);
        if (tw > room && tw > 0.0f) {
            size *= room / tw;
            tw = room;
        }
        const float x = 0.5f * (p0.x + p1.x - tw);
        const float y = p0.y + 0.5f * (bh - size * (styled ? 1.2f : 1.0f));
        if (styled) {
            imguiStyledText(draw, x, y, size, look.text, b.label);
        } else {
            draw->AddText(ImGui::GetFont(), size, ImVec2(x, y), look.text, b.label);
        }
    }
}
