#include "platform/imgui_coach.h"

#include <imgui.h>

void imguiDrawCoach(const OverlayCoach* coach, float width, float height)
{
    if (!coach->shown) {
        return;
    }
    if (coach->stopShown) {
        // Under the panels, as the aim preview's lines are.
        ImDrawList* draw = ImGui::GetBackgroundDrawList();
        const ImVec2 at(coach->stopX * width, coach->stopY * height);
        const float r = coach->stopRadius * width > 4.0f ? coach->stopRadius * width : 4.0f;
        const ImU32 green = IM_COL32(120, 255, 140, 230);
        draw->AddCircle(at, r, green, 0, 2.0f);
        draw->AddLine(ImVec2(at.x - r * 0.7f, at.y - r * 0.7f), ImVec2(at.x + r * 0.7f, at.y + r * 0.7f),
                      green, 2.0f);
        draw->AddLine(ImVec2(at.x - r * 0.7f, at.y + r * 0.7f), ImVec2(at.x + r * 0.7f, at.y - r * 0.7f),
                      green, 2.0f);
    }
    if (coach->text[0]) {
        ImGui::SetNextWindowPos(ImVec2(width * 0.5f, 8.0f), ImGuiCond_Always, ImVec2(0.5f, 0.0f));
        ImGui::SetNextWindowBgAlpha(0.7f);
        ImGui::Begin("##coach", nullptr,
                     ImGuiWindowFlags_NoDecoration | ImGuiWindowFlags_NoInputs |
                         ImGuiWindowFlags_NoMove | ImGuiWindowFlags_NoSavedSettings |
                         ImGuiWindowFlags_AlwaysAutoResize | ImGuiWindowFlags_NoFocusOnAppearing |
                         ImGuiWindowFlags_NoNav);
        ImGui::TextColored(ImVec4(0.6f, 1.0f, 0.65f, 1.0f), "%s", coach->text);
        ImGui::End();
    }
}
