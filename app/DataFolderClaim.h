#pragma once

#include <filesystem>
#include <optional>

#include "engine/platform/DataFolderLock.h"

namespace app {

/// Keeps the data folder for one game while a play run lasts, so that two games never write
/// the same saved files (the second would delete the first's temporary files mid-save, and the
/// last writer would win). Without `--no-save` the run locks the folder; a run that asks
/// not to save takes no lock and writes nothing there.
class DataFolderClaim {
 public:
  /// Claims engine::App::DataFolder() for a play run. Returns false, with a line on the error
  /// stream saying why, when another game holds the folder: the run must then stop (exit code
  /// 1). With `noSave` the folder is only read: App::DataFolderWritable() turns false and a
  /// warning says so.
  bool Take(bool noSave);

#ifdef __EMSCRIPTEN__
  /// The browser's hold on a folder. The page's own flock grants every lock, and the tabs of
  /// one browser share its storage, so the page asks the browser's Web Locks for the folder
  /// instead: the browser keeps it for the page until the page goes (closed or reloaded). The
  /// answer comes later: `then` is called once it has come, and Take then reads it (a second
  /// tab on the folder stops there, as a second game does). Without Web Locks, Take warns and
  /// the game plays on.
  static void RequestInBrowser(const std::filesystem::path& folder, void (*then)());
#endif

 private:
  std::optional<engine::DataFolderLock> lock_;
};

}  // namespace app
