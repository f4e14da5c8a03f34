#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <unordered_set>

#include "app/MenuPresser.h"
#include "engine/core/Event.h"

class AppController;
class CoreController;

namespace engine {
class Runtime;
}

namespace app {

/// How one level went.
struct LevelResult {
  std::int64_t index = 0;  ///< 0-based level index
  int sections = 0;
  int sectionsPassed = 0;  ///< sections finished when play stopped
  int enemiesLeft = 0;     ///< enemies not dead when play stopped
  bool won = false;
  bool ended = false;  ///< false: the frame budget ran out (or a stop signal came) first
  std::int64_t score = 0;
  int coins = 0;
  int kills = 0;            ///< enemies that died, each counted once
  double seconds = 0.0;     ///< game time from the start of play to its end
  std::int64_t frames = 0;  ///< frames from the start of play to its end

  bool Lost() const { return ended && !won; }
  /// "level 1: 4 sections, won, score 8, coins 8, 41.2 s, 2472 frames"
  std::string Line() const;
};

/// One level played through the screens as a player plays it, a frame at a time: Start on the
/// main menu (without screens, the app controller's Go), frames until the level is won or lost
/// or `maxFrames` have run or a stop signal came, then Continue or Quit on the outcome screen
/// (Quit directly after an unfinished level), back to the menu with the next level (after a
/// win) or the same one warmed up and the progress saved. The app controller must have
/// started. Whoever runs the frames calls BeforeFrame before each one.
class LevelPlay {
 public:
  /// What acts on the level before each frame of play, and once more after it (a finger lifts).
  using Hands = std::function<void()>;

  LevelPlay(engine::Runtime& runtime, AppController& app, std::int64_t maxFrames, Hands hands = {});
  LevelPlay(const LevelPlay&) = delete;
  LevelPlay& operator=(const LevelPlay&) = delete;

  /// Does what comes before the next frame: taps a screen's control or lets the hands act.
  /// False once the game is back at the menu: the level is over and wants no more frames.
  bool BeforeFrame();
  bool Done() const { return phase_ == Phase::Done; }
  /// Complete once Done.
  const LevelResult& Result() const { return result_; }

 private:
  enum class Phase { Menu, Starting, Playing, Lifting, Ended, Leaving, Done };

  /// Waits (one frame a call) for the control bound to `method` to show, taps it and waits for
  /// `answered` (what the tap brings about), as long as MenuPresser::PressWhenShown waits for
  /// the control and its click; true while a frame is wanted.
  bool PressStep(const char* method, const bool& answered);
  void BeginPlay();
  void EndPlay();

  engine::Runtime& runtime_;
  AppController& app_;
  CoreController& core_;
  MenuPresser menus_;
  std::int64_t maxFrames_;
  Hands hands_;
  Phase phase_ = Phase::Menu;
  LevelResult result_;
  // The enemies may outlive the level's end by a frame (they go at the next warm-up): their
  // listeners share the record instead of pointing into this object.
  std::shared_ptr<std::unordered_set<int>> killed_;
  double startTime_ = 0.0;
  std::int64_t startFrame_ = 0;
  bool started_ = false;
  bool won_ = false;
  bool ended_ = false;
  bool exited_ = false;
  // PressStep's progress: frames waited for the control, then frames since the tap (-1: none).
  int waited_ = 0;
  int sinceTap_ = -1;
  engine::ScopedListener<> onWon_;
  engine::ScopedListener<> onLost_;
  engine::ScopedListener<> onStarted_;
  engine::ScopedListener<> onExited_;
};

/// Plays the level the app controller has warmed up through the screens, running the frames
/// itself (see LevelPlay), and returns how it went.
LevelResult PlayThroughMenus(engine::Runtime& runtime, AppController& app, std::int64_t maxFrames,
                             LevelPlay::Hands hands = {});

}  // namespace app
