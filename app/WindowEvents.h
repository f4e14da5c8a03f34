#pragma once

union SDL_Event;

namespace engine {
class Inspector;
class Runtime;
class SdlInputSource;
class Window;
}  // namespace engine

namespace app {

/// The app's side of the window's events: minimised or hidden pauses (OnAppPaused), focus
/// lost and gained reach OnAppFocused, closing ends the loop (the caller sends OnAppQuit and
/// saves); the window, the inspector and the input source get the rest, in that order.
class WindowEvents {
 public:
  /// `window` and `inspector` may be null (tests).
  WindowEvents(engine::Runtime& runtime, engine::SdlInputSource& input, engine::Window* window,
               engine::Inspector* inspector);

  /// Handles every pending SDL event; false once the player closed the window.
  bool Pump();
  /// Handles one event; false when it asks to quit.
  bool Handle(const SDL_Event& event);
  /// Whether the app is paused (minimised or hidden).
  bool Paused() const { return paused_; }

 private:
  void OnWindowEvent(int what);
  void SetPaused(bool paused);

  engine::Runtime& runtime_;
  engine::SdlInputSource& input_;
  engine::Window* window_;
  engine::Inspector* inspector_;
  bool paused_ = false;
};

}  // namespace app
