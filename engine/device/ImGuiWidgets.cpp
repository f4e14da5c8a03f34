/*
 * Draws the debug widgets as Dear ImGui items, with boxes made of groups. Each BeginBox needs its
 * EndBox.
 */
#include "engine/device/ImGuiWidgets.h"

#include <imgui.h>

#include <string>

namespace engine {

void ImGuiWidgets::BeginBox() {
  ImGui::BeginGroup();
}

void ImGuiWidgets::EndBox() {
  ImGui::EndGroup();
  // The row sits in a box, like the rest of the debug widgets.
  const ImVec2 padding = ImGui::GetStyle().FramePadding;
  // The group just ended counts as the last item, so these are the bounds of everything in the
  // box.
  const ImVec2 min = ImGui::GetItemRectMin();
  const ImVec2 max = ImGui::GetItemRectMax();
  ImGui::GetWindowDrawList()->AddRect(ImVec2(min.x - padding.x, min.y - padding.y),
                                      ImVec2(max.x + padding.x, max.y + padding.y),
                                      ImGui::GetColorU32(ImGuiCol_Border));
}

void ImGuiWidgets::Label(std::string_view text) {
  ImGui::TextUnformatted(text.data(), text.data() + text.size());
}

void ImGuiWidgets::SameLine() {
  ImGui::SameLine();
}

// The id keeps buttons with the same text apart. The text is copied because ImGui needs it
// null-terminated here, which a string_view does not promise.
bool ImGuiWidgets::Button(std::string_view text, bool highlighted, int id) {
  ImGui::PushID(id);
  if (highlighted) ImGui::PushStyleColor(ImGuiCol_Text, ImVec4(0.3f, 1.f, 0.3f, 1.f));
  const bool pressed = ImGui::Button(std::string(text).c_str());
  if (highlighted) ImGui::PopStyleColor();
  ImGui::PopID();
  return pressed;
}

}  // namespace engine
