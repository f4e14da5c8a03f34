#pragma once

#include <optional>

#include "app/LevelPlay.h"

class AppController;

namespace engine {
class Runtime;
}

namespace app {

class Autopilot;

/// The autopilot's part of a windowed run, whose loop runs the frames: before each frame it
/// plays on through LevelPlay (the screens' controls tapped as a player taps them, the
/// autopilot acting on the level), one level after another. It counts the levels that end,
/// won or lost, and is done once `levels` of them have ended and the game is back at the menu.
class WindowedPilot {
 public:
  WindowedPilot(engine::Runtime& runtime, AppController& app, Autopilot& pilot, int levels);
  WindowedPilot(const WindowedPilot&) = delete;
  WindowedPilot& operator=(const WindowedPilot&) = delete;

  /// Acts before the next frame of the run.
  void BeforeFrame();
  /// Whether the levels asked for have been played and the game is back at the menu.
  bool Done() const { return done_; }
  /// Levels ended so far, and of them those won.
  int LevelsEnded() const { return ended_; }
  int LevelsWon() const { return won_; }

 private:
  engine::Runtime& runtime_;
  AppController& app_;
  Autopilot& pilot_;
  int levels_;
  std::optional<LevelPlay> level_;
  int ended_ = 0;
  int won_ = 0;
  bool done_ = false;
};

}  // namespace app
