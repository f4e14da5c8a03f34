#pragma once

#include "engine/core/Event.h"

class AppController;

namespace engine {
class Runtime;
}

namespace app {

class Autopilot;

/// The autopilot's part of a windowed run. Before each frame it taps the screens' controls as
/// a player would (one tap, then a moment for the screen to answer) and lets the autopilot act
/// on the level. It counts the levels that end, won or lost, and is done once `levels` of them
/// have ended and the game is back at the menu.
class WindowedPilot {
 public:
  WindowedPilot(engine::Runtime& runtime, AppController& app, Autopilot& pilot, int levels);
  WindowedPilot(const WindowedPilot&) = delete;
  WindowedPilot& operator=(const WindowedPilot&) = delete;

  /// Acts before frame number `frame` (counted from 0) of the run.
  void BeforeFrame(int frame);
  /// Whether the levels asked for have been played and the game is back at the menu.
  bool Done() const { return done_; }
  /// Levels ended so far, and of them those won.
  int LevelsEnded() const { return ended_; }
  int LevelsWon() const { return won_; }

 private:
  engine::Runtime& runtime_;
  Autopilot& pilot_;
  int levels_;
  int nextTapFrame_ = 0;
  int ended_ = 0;
  int won_ = 0;
  bool done_ = false;
  engine::ScopedListener<> onWon_;
  engine::ScopedListener<> onLost_;
  engine::ScopedListener<> onExited_;
};

}  // namespace app
