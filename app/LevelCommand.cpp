/*
 * Builds one level from the game scene and prints its layout without playing a frame. PrintLevel
 * points the game at a temporary data folder when none was named, loads a session, has the core
 * controller warm up the level, and then removes that folder. Bad content and a level that throws
 * while being built both go through Fail.
 */
#include "app/LevelCommand.h"

#include "app/GameSession.h"

#include <unistd.h>

#include <cstdio>
#include <exception>
#include <filesystem>
#include <string>
#include <vector>

#include <fmt/format.h>

#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/platform/App.h"
#include "game/enemies/AI.h"
#include "game/flow/CoreController.h"
#include "game/level/Section.h"
#include "game/player/Player.h"

namespace app {
namespace {

std::string Point(engine::Vec3 p) {
  return fmt::format("({:.2f}, {:.2f}, {:.2f})", p.x, p.y, p.z);
}

// Returns the exit code so that a caller can print and set its code in one step.
int Fail(const std::string& message) {
  std::fputs(message.c_str(), stderr);
  return 2;
}

void Print(CoreController& core, const LaunchOptions& options) {
  const auto& level = core.CurrentLevel();
  // Prints the index as given on the command line, without passing it through LevelNumber as the
  // play reports do.
  fmt::print("level {}{}: {} sections, {} enemies\n", options.levelIndex,
             options.seed ? fmt::format(" (seed {})", *options.seed) : std::string(), level.size(),
             core.AllEnemies().size());
  for (std::size_t i = 0; i < level.size(); ++i) {
    const Section& section = *level[i];
    // Looks only below this section's own object, whereas the total in the heading comes from the
    // controller's list.
    const std::vector<AI*> enemies = section.Owner().FindAllDown<AI>();
    fmt::print("section {} {} difficulty {} start {} end {} enemies {}\n", i, section.Owner().name,
               section.difficulty, Point(section.Start().Position()),
               Point(section.End().Position()), enemies.size());
    for (const AI* enemy : enemies)
      fmt::print("  enemy {} at {}\n", enemy->Owner().name,
                 Point(enemy->GetTransform().Position()));
  }
  // A level may have no low ground; the line is then left out.
  if (const engine::Transform* ground = core.LowGround())
    fmt::print("lowGround y {:.2f}\n", ground->Position().y);
}

}  // namespace

int PrintLevel(const LaunchOptions& options) {
  // Loading the game scene reads the saved data, which a look at the content leaves alone: a
  // folder of its own unless told where the data is.
  std::filesystem::path ownData;
  if (options.dataDir.empty()) {
    // The process id keeps two commands running at once out of each other's folder.
    ownData = std::filesystem::temp_directory_path() /
              fmt::format("puffball-level-{}", static_cast<long>(::getpid()));
    // Process ids are reused, so a folder left by an earlier run could be here, and its saved data
    // would be loaded.
    std::filesystem::remove_all(ownData);
    engine::App::SetDataFolder(ownData);
  }
  int code = 0;
  {
    // The inner block destroys the session before the folder is removed, so nothing of the game is
    // still alive when its data goes.
    GameSession session;
    if (!session.Load(options)) {
      code = Fail(session.Error());
    } else {
      try {
        session.Core().Warmup(options.levelIndex);
        Print(session.Core(), options);
      } catch (const std::exception& e) {
        code = Fail(fmt::format("level {} could not be built: {}\n", options.levelIndex, e.what()));
      }
    }
  }
  if (!ownData.empty()) {
    // With an error code remove_all reports failure without throwing, so a failed clean-up does
    // not change the command's result.
    std::error_code ignored;
    std::filesystem::remove_all(ownData, ignored);
    engine::App::SetDataFolder({});
  }
  return code;
}

}  // namespace app
