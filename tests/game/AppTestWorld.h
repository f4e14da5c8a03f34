#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/assets/AssetDatabase.h"
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/math/Random.h"
#include "engine/platform/App.h"
#include "game/flow/AppController.h"
#include "game/flow/CoreController.h"
#include "game/player/Player.h"
#include "tests/engine/platform/TempFolder.h"

namespace gametest {

/// The fixture game with its application root, saving into a temporary data folder. The scene
/// is loaded by Load() (so a test can put a saved file in place first); its first frame starts
/// the app controller.
class AppWorld : public testing::Test {
 protected:
  static constexpr double kFrame = 0.25;

  AppWorld() : runtime(engine::RuntimeOptions{kFrame}), db(PUFFBALL_TEST_FIXTURES "/game") {
    engine::App::SetDataFolder(data.Path());
    engine::Random::Seed(1234);
  }

  void Load() {
    db.LoadScene("scenes/App.scene.json", runtime.GetScene());
    EXPECT_FALSE(db.HasProblems()) << engine::FormatProblems(db.Problems());
    app = runtime.GetScene().FindFirst<AppController>();
    core = runtime.GetScene().FindFirst<CoreController>();
    runtime.Frame();
  }

  std::filesystem::path SavedFile() const { return data.Path() / "progress.json"; }

  const GameStateType* State() const { return core->GameStateMachine.CurrentState(); }

  // Plays the warmed-up level to its end: every section's last waypoint reached in turn.
  void WinLevel() {
    for (std::size_t i = 0; i < core->CurrentLevel().size(); ++i) {
      core->CurrentPlayer()->OnReachEnd.Invoke();
      runtime.RunUntil(
          [&] {
            return State() != &core->GS_SECTION_ENDING && State() != &core->GS_SECTION_TRANSTION;
          },
          40);
    }
  }
  testing_support::TempFolder data;
  engine::LogCapture quiet{true};
  engine::Runtime runtime;
  engine::AssetDatabase db;
  AppController* app = nullptr;
  CoreController* core = nullptr;
};

}  // namespace gametest
