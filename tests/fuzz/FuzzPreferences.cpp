// Feeds arbitrary bytes to the preferences store as its file, the way a start of the game
// meets it: load (falling back to an empty store and keeping a damaged file aside), read, change
// and save as the exit does. Nothing may crash, the save must succeed, and what was kept must
// read back the same.

#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "engine/core/Log.h"
#include "engine/platform/Preferences.h"

namespace {

const std::filesystem::path& Folder() {
  static const std::filesystem::path folder = [] {
    std::string pattern =
        (std::filesystem::temp_directory_path() / "puffball-fuzz-prefs-XXXXXX").string();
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
    std::atexit(RemoveFolder);
    return true;
  }();
  (void)ready;
  const std::filesystem::path file = Folder() / "prefs.json";
  {
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
  }

  engine::Preferences prefs(file);
  (void)prefs.GetInt("level");
  (void)prefs.GetFloat("volume");
  (void)prefs.GetString("name");
  prefs.SetInt("fuzz", 1);
  if (!prefs.Save()) std::abort();

  std::ifstream in(file, std::ios::binary);
  const std::string saved{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  engine::Preferences back(file);
  if (back.GetInt("fuzz") != 1) std::abort();
  back.SetInt("fuzz", 1);
  if (!back.Save()) std::abort();
  std::ifstream again(file, std::ios::binary);
  const std::string resaved{std::istreambuf_iterator<char>(again),
                            std::istreambuf_iterator<char>()};
  if (resaved != saved) std::abort();
  return 0;
}
