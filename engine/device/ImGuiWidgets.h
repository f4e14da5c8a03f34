#pragma once

#include "engine/ui/DebugWidgets.h"

namespace engine {

/// The debug widgets drawn with Dear ImGui, inside the current window of its current frame.
class ImGuiWidgets final : public DebugWidgets {
 public:
  void BeginBox() override;
  void EndBox() override;
  void Label(std::string_view text) override;
  void SameLine() override;
  bool Button(std::string_view text, bool highlighted, int id) override;
};

}  // namespace engine
