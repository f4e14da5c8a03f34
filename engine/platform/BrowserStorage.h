#pragma once

#include <filesystem>

namespace engine {

/// The data folder of the browser build, kept in the page's IndexedDB (emscripten's IDBFS):
/// files live in memory while the game runs and are copied to IndexedDB after each save, so
/// the saved data survives a reload. Browser build only.
class BrowserStorage {
 public:
  BrowserStorage() = delete;

  /// Mounts the stored copy on `folder` (made when missing) and reads it in, then calls `ready`
  /// (also when the browser refuses storage: the game then plays with what is in memory, and
  /// an error says so).
  static void Mount(const std::filesystem::path& folder, void (*ready)());
  /// Starts copying the folder's changes to IndexedDB, in the background; changes made while a
  /// copy runs go in another one right after it. Does nothing before Mount.
  static void Persist();
};

}  // namespace engine
