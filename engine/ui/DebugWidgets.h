#pragma once

#include <string_view>

namespace engine {

/// The debug GUI's widgets as code above the engine draws with them, so that it needs no GUI
/// library: the device layer's ImGuiWidgets draws them with the inspector's debug GUI.
class DebugWidgets {
 public:
  virtual ~DebugWidgets() = default;

  /// Starts a row of widgets drawn inside a box.
  virtual void BeginBox() = 0;
  virtual void EndBox() = 0;
  virtual void Label(std::string_view text) = 0;
  /// The next widget goes on the same line as the last one.
  virtual void SameLine() = 0;
  /// A button, in the highlight colour when `highlighted`; `id` tells apart buttons of the same
  /// text. True on the frame it is pressed.
  virtual bool Button(std::string_view text, bool highlighted, int id) = 0;
};

}  // namespace engine
