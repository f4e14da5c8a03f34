// Feeds arbitrary bytes to the game's saved-data reader as the saved file, the way a start of
// the game meets it: load (falling back to initial data and keeping a damaged file aside),
// then save (waiting for the save writer). Nothing may crash, and whatever was accepted must save and read back the same.

#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "engine/assets/RecordJson.h"
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/core/SceneObject.h"
#include "engine/platform/App.h"
#include "game/progress/SavedData.h"
#include "game/progress/SavedDataController.h"

namespace {

const std::filesystem::path& Folder() {
  static const std::filesystem::path folder = [] {
    std::string pattern =
        (std::filesystem::temp_directory_path() / "puffball-fuzz-XXXXXX").string();
    if (!::mkdtemp(pattern.data())) std::abort();
    return std::filesystem::path(pattern);
  }();
  return folder;
}

void RemoveFolder() {
  std::error_code ignored;
  std::filesystem::remove_all(Folder(), ignored);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static const bool ready = [] {
    engine::Log::SetConsoleEnabled(false);
    engine::App::SetDataFolder(Folder());
    std::atexit(RemoveFolder);
    return true;
  }();
  (void)ready;
  const std::filesystem::path file = Folder() / "progress.json";
  {
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
  }

  engine::Runtime runtime;
  auto* controller = engine::SceneObject::Create("Saved")->Add<SavedDataController>();
  controller->SetDataPath("progress.json");
  const std::string loaded = engine::RecordToJson(controller->SavedData());
  controller->SaveData();
  controller->Flush();

  std::ifstream in(file, std::ios::binary);
  const std::string saved{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  if (saved != loaded) std::abort();
  std::vector<engine::Problem> problems;
  const SavedData back = engine::RecordFromJson<SavedData>(saved, &problems);
  if (!problems.empty() || engine::RecordToJson(back) != saved) std::abort();
  return 0;
}
