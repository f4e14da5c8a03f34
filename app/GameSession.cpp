/*
 * Builds a playable game from a content folder in stages, where the first stage that fails stores
 * its problems in error_ and stops the rest. After a successful Load the runtime owns the scene,
 * and the two controller pointers point into it without owning anything.
 */
#include "app/GameSession.h"

#include "engine/assets/Problem.h"
#include "engine/assets/Validate.h"
#include "engine/physics/ProjectSettings.h"
#include "game/flow/AppController.h"
#include "game/flow/CoreController.h"

namespace app {
namespace {
constexpr const char* kGameScene = "scenes/Game.scene.json";
}

std::filesystem::path GameSession::AssetsRoot(const LaunchOptions& options) {
  return options.assetsDir.empty() ? engine::AssetDatabase::DefaultRoot()
                                   : std::filesystem::path(options.assetsDir);
}

bool GameSession::Load(const LaunchOptions& options, engine::RuntimeOptions runtimeOptions,
                       bool checked) {
  const std::filesystem::path root = AssetsRoot(options);
  // Validation comes before the runtime is made, so on a first Load with bad content there is no
  // runtime for GetRuntime to return.
  const auto problems = checked ? std::vector<engine::Problem>() : engine::ValidateAssets(root);
  if (!problems.empty()) {
    error_ = engine::FormatProblems(problems);
    return false;
  }
  // On a repeated Load this destroys the old runtime while the old database, which its objects
  // refer to, still exists.
  runtime_ = std::make_unique<engine::Runtime>(runtimeOptions);
  database_ = std::make_unique<engine::AssetDatabase>(root);
  engine::ProjectSettings::ApplyFrom(*database_);
  database_->LoadScene(kGameScene, runtime_->GetScene());
  if (database_->HasProblems()) {
    error_ = engine::FormatProblems(database_->Problems());
    return false;
  }
  core_ = runtime_->GetScene().FindFirst<CoreController>();
  if (!core_) {
    error_ = std::string(kGameScene) + ": /: no CoreController in the game scene\n";
    return false;
  }
  app_ = runtime_->GetScene().FindFirst<AppController>();
  if (!app_) {
    error_ = std::string(kGameScene) + ": /: no AppController in the game scene\n";
    return false;
  }
  return true;
}

}  // namespace app
