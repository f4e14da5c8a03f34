#pragma once

#include <memory>
#include <string>

union SDL_Event;
struct SDL_Window;

namespace engine {

/// How to open the game window.
struct WindowOptions {
  /// Size in screen coordinates; the drawable may be larger on high-DPI screens.
  int width = 540;
  int height = 960;
  std::string title = "Puffball";
  /// Opened without showing it (offscreen tests, benchmarks).
  bool hidden = false;
  /// Wait for the display's refresh on swap.
  bool vsync = true;
};

/// The SDL window with its OpenGL 3.3 core context: resizable, high-DPI aware, F11 toggles
/// full screen. Keeps engine::Screen at the drawable size. One at a time; main thread only.
class Window {
 public:
  /// Opens the window and makes its context current. Null with the reason in `error` (no
  /// display, no OpenGL 3.3 core) on failure.
  static std::unique_ptr<Window> Open(const WindowOptions& options, std::string& error);
  ~Window();
  Window(const Window&) = delete;
  Window& operator=(const Window&) = delete;

  /// Takes the window's own events (resize, F11); returns whether it used the event.
  bool Handle(const SDL_Event& event);
  /// Size in screen coordinates, each at least 1.
  int Width() const { return width_; }
  int Height() const { return height_; }
  /// Size of the drawable in pixels; 0×0 while minimised.
  int DrawableWidth() const { return drawableWidth_; }
  int DrawableHeight() const { return drawableHeight_; }
  /// Whether the window is minimised or hidden (nothing to draw into).
  bool Minimised() const;
  bool Fullscreen() const { return fullscreen_; }
  void SetFullscreen(bool fullscreen);
  /// Shows the frame drawn into the default framebuffer.
  void Swap();
  /// Reads the sizes again (after a resize or a change of display).
  void RefreshSize();

  SDL_Window* Native() const { return window_; }
  void* Context() const { return context_; }

 private:
  Window() = default;

  SDL_Window* window_ = nullptr;
  void* context_ = nullptr;
  int width_ = 1;
  int height_ = 1;
  int drawableWidth_ = 0;
  int drawableHeight_ = 0;
  bool fullscreen_ = false;
};

}  // namespace engine
