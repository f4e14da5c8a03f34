#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "app/CommandLine.h"
#include "app/GameSession.h"
#include "engine/core/Event.h"

namespace engine {
class DebugLineSystem;
class Inspector;
class RenderSystem;
class SdlInputSource;
class Window;
}  // namespace engine

namespace app {

class Autopilot;
class WindowEvents;
class WindowedPilot;

/// A game in a window, one frame at a time: the desktop's loop runs it to its end at once, the
/// browser's runs a frame each time the page draws. Opens the window, loads the game, warms up
/// the saved level (the menus start it) and, with `--autopilot`, lets the autopilot play.
class WindowedGame {
 public:
  /// The open game, or null with the exit code in `exitCode`: 1 without a display, OpenGL or
  /// the fonts, 2 for bad content (the reason is on the error stream).
  static std::unique_ptr<WindowedGame> Open(const LaunchOptions& options, int& exitCode);
  ~WindowedGame();
  WindowedGame(const WindowedGame&) = delete;
  WindowedGame& operator=(const WindowedGame&) = delete;

  /// Handles the window's events, then plays and draws one frame unless the game is paused.
  /// False once the run is over: the window closed, the game quit, `--frames` are done or the
  /// autopilot's levels are played.
  bool Frame();
  /// Whether the last Frame drew nothing because the game is paused or minimised.
  bool Idle() const { return idle_; }
  /// Ends the run: the last screenshot, the autopilot's summary line, OnAppQuit, saves.
  void Finish();

  /// Seconds the last frame took, from its events to its picture.
  double LastFrameSeconds() const { return lastFrameSeconds_; }

 private:
  explicit WindowedGame(const LaunchOptions& options);
  int Start();
  void Shoot(const std::filesystem::path& path);

  LaunchOptions options_;
  std::unique_ptr<engine::Window> window_;
  GameSession session_;
  std::unique_ptr<engine::SdlInputSource> windowOnly_;
  engine::SdlInputSource* input_ = nullptr;
  engine::RenderSystem* renderer_ = nullptr;
  std::unique_ptr<engine::Inspector> inspector_;
  engine::ScopedListener<engine::DebugLineSystem&> sectionLines_;
  std::unique_ptr<Autopilot> pilot_;
  std::unique_ptr<WindowedPilot> hands_;
  std::unique_ptr<WindowEvents> events_;
  std::vector<std::uint8_t> pixels_;
  int frames_ = 0;
  bool idle_ = false;
  bool finished_ = false;
  double lastFrameSeconds_ = 0.0;
};

}  // namespace app
