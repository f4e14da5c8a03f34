#pragma once

#include <filesystem>
#include <memory>
#include <string>

#include "app/CommandLine.h"
#include "engine/assets/AssetDatabase.h"
#include "engine/core/Runtime.h"

class AppController;
class CoreController;

namespace app {

/// The game's content and scene loaded into a runtime: what every run of the game starts from.
class GameSession {
 public:
  /// The content folder the options name, or the default one.
  static std::filesystem::path AssetsRoot(const LaunchOptions& options);

  /// Checks the content (unless `checked`: the caller has), loads the game scene and applies
  /// the project settings. Returns false with the problems in Error() when the content is bad.
  bool Load(const LaunchOptions& options, engine::RuntimeOptions runtimeOptions = {},
            bool checked = false);

  /// Problems met while loading, one "file: /pointer: what" per line.
  const std::string& Error() const { return error_; }
  engine::Runtime& GetRuntime() { return *runtime_; }
  /// The scene's core controller (present once Load succeeded).
  CoreController& Core() { return *core_; }
  /// The scene's application root (present once Load succeeded).
  AppController& App() { return *app_; }

 private:
  // The database outlives the runtime, whose objects refer to its templates.
  std::unique_ptr<engine::AssetDatabase> database_;
  std::unique_ptr<engine::Runtime> runtime_;
  CoreController* core_ = nullptr;
  AppController* app_ = nullptr;
  std::string error_;
};

}  // namespace app
