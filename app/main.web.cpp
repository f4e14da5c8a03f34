// The browser's entry point. The page passes its URL's options as the command line
// (web/index.html: `?autopilot=1&seed=7` is `--autopilot=1 --seed=7`); the content and the fonts
// are preloaded into the page's file system. The browser is asked for the data folder's lock
// (one tab at a time writes it) and the saved data is read in from the browser's storage
// first, so the game starts only once both are done, after main has returned.
#include <emscripten.h>

#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "app/CommandLine.h"
#include "app/DataFolderClaim.h"
#include "app/Launcher.h"
#include "app/WindowedPlay.h"
// The executable counts its heap allocations for the inspector's frame timings.
#include "engine/core/AllocCounter.h"
#include "engine/platform/App.h"
#include "engine/platform/BrowserStorage.h"

// clang-format off
EM_JS(void, puffball_launch_failed, (int code), {
  if (typeof Module.onGameEnded === 'function') Module.onGameEnded(code);
});
// clang-format on

namespace {

app::LaunchOptions options;
std::filesystem::path dataFolder;

void Launch() {
  if (const int code = app::Launch(options); code != 0) puffball_launch_failed(code);
}

void ReadSavedData() {
  engine::BrowserStorage::Mount(dataFolder, &Launch);
}

}  // namespace

int main(int argc, char** argv) {
  app::SetAllocationCounter(&engine::AllocationCount);
  std::vector<std::string> args(argv + 1, argv + argc);
  app::ParseResult parsed = app::ParseCommandLine(args);
  if (parsed.exitCode) {
    std::fputs(parsed.message.c_str(), parsed.messageIsError ? stderr : stdout);
    puffball_launch_failed(*parsed.exitCode);
    return *parsed.exitCode;
  }
  options = parsed.options;
  if (options.assetsDir.empty()) options.assetsDir = "/assets";
  dataFolder =
      options.dataDir.empty() ? engine::App::DataFolder() : std::filesystem::path(options.dataDir);
  // A run without saving takes no lock, as on the desktop.
  if (options.noSave)
    ReadSavedData();
  else
    app::DataFolderClaim::RequestInBrowser(dataFolder, &ReadSavedData);
  return 0;
}
