#pragma once

#include <filesystem>
#include <memory>
#include <optional>
#include <string>

#include "engine/platform/DeviceLanguage.h"

namespace engine {

class LinkOpener;

/// The operating system family the game runs on.
enum class Platform { Linux, Android, Ios, Windows, MacOs };

/// Application services: run flags, the persistent data folder, the target frame rate, the
/// device language, opening web links and the quit request. The values belong to the current
/// Services object (a test's fresh one starts from the defaults). Main thread only.
class App {
 public:
  /// True in the authoring environment (`--editor`): debug keys, drawing and authoring
  /// commands. Says nothing about whether a scene plays; see Playing().
  static bool Authoring();
  static void SetAuthoring(bool authoring);

  /// True while a live scene runs: every run of the game, authoring or not (default true).
  /// False only where scenes are edited or checked without playing (`--validate`, tools);
  /// pooling and deferred destruction follow it.
  static bool Playing();
  static void SetPlaying(bool playing);

  /// The platform the game runs on; the build's own by default.
  static engine::Platform Platform();
  static void SetPlatform(engine::Platform platform);

  /// The persistent data folder, created on first use (a failure to create it is logged once).
  /// Default: DefaultDataFolder() of the environment. The reference lasts until SetDataFolder.
  static const std::filesystem::path& DataFolder();
  /// Replaces the data folder (`--data-dir`); an empty path goes back to the default.
  static void SetDataFolder(const std::filesystem::path& folder);
  /// Whether this run may write to the data folder (default true). False while the game plays
  /// without saving (another game holds the folder, or `--no-save`): saved files are still
  /// read, but nothing in the folder is written, moved or removed.
  static bool DataFolderWritable();
  static void SetDataFolderWritable(bool writable);
  /// `$XDG_DATA_HOME/puffball` when it is an absolute path, else `home/.local/share/puffball`;
  /// empty when neither is usable. Null arguments count as unset.
  static std::filesystem::path DefaultDataFolder(const char* xdgDataHome, const char* home);

  /// Frames per second the windowed loop aims at; 0 or less: no limit. Default 60.
  static int TargetFrameRate();
  static void SetTargetFrameRate(int framesPerSecond);

  /// The device language: the override when set, else from LC_ALL, LC_MESSAGES, LANG.
  static engine::DeviceLanguage DeviceLanguage();
  /// Overrides the device language; nullopt reads the environment again.
  static void SetDeviceLanguage(std::optional<engine::DeviceLanguage> language);

  /// Hands a web or store link (see LinkOpener::IsOpenable) to the link opener, as one
  /// argument and never through a shell; any other link is refused with an error naming it.
  /// True when the opener took it.
  static bool OpenLink(const std::string& url);
  /// Replaces the link opener (the windowed run gives a SystemLinkOpener); null goes back to
  /// the default, which logs the link and opens nothing (headless runs, tests).
  static void SetLinkOpener(std::shared_ptr<engine::LinkOpener> opener);

  /// Asks the app loop to stop after the current frame.
  static void Quit();
  /// Whether Quit() was called and not cleared since.
  static bool QuitRequested();
  /// Withdraws a quit request.
  static void ClearQuitRequest();

  App() = delete;
};

}  // namespace engine
