#pragma once

#include <string_view>

namespace engine {
class Runtime;
class ScriptedInputSource;
namespace ui {
class Button;
}
}  // namespace engine

namespace app {

/// Presses the screens' controls the way a finger does: a press and a lift on the control's
/// centre through the scripted pointer, so the UI's own pointer path delivers the click.
class MenuPresser {
 public:
  /// Frames a player waits for a control to show, and then for its screen to answer a tap.
  static constexpr int kShowFrames = 120;
  static constexpr int kAnswerFrames = 4;

  explicit MenuPresser(engine::Runtime& runtime);

  /// The active, interactable button whose click is bound to a method named `method`, or null;
  /// with `settled`, only on a screen that has finished fading in (what a player would tap).
  engine::ui::Button* Find(std::string_view method, bool settled = true) const;
  /// Waits up to `frames` frames for a button bound to `method` and presses it; true when its
  /// click came through.
  bool PressWhenShown(std::string_view method, int frames = kShowFrames);
  /// Presses `button` and lifts over the next frames; true when its click came through.
  bool Press(engine::ui::Button& button);
  /// Schedules a press on `button` for the next frame and a lift for the one after, without
  /// running frames (for a loop that runs them itself).
  void Tap(engine::ui::Button& button);

 private:
  engine::ScriptedInputSource& Source();

  engine::Runtime& runtime_;
};

}  // namespace app
