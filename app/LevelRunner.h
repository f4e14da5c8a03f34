#pragma once

#include <cstdint>

class AppController;

namespace engine {
class Runtime;
}

namespace app {

/// How one level played through the app controller ended.
struct LevelOutcome {
  std::int64_t levelIndex = 0;  ///< 0-based index of the level played
  bool won = false;
  bool lost = false;        ///< neither: the frame budget ran out
  std::int64_t frames = 0;  ///< frames from Go to the outcome (or the budget)
  int sectionsPassed = 0;   ///< sections finished before the return to the menu
  int sectionCount = 0;
  int enemiesLeft = 0;
};

/// Plays levels the way a player does, through the app controller: from the menu state, Go;
/// frames until the level is won or lost; then Quit, back to the menu with the next (or the
/// same) level warmed up and the progress saved.
class LevelRunner {
 public:
  LevelRunner(engine::Runtime& runtime, AppController& app);

  /// Runs the first frame, in which the app controller starts and warms up the saved level.
  void Start();
  /// Plays the warmed-up level for at most `frameBudget` frames (0: no limit), or until a stop
  /// signal (StopSignals), and returns to the menu.
  LevelOutcome PlayOne(int frameBudget);

 private:
  engine::Runtime& runtime_;
  AppController& app_;
};

}  // namespace app
