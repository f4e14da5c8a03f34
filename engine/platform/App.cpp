/*
 * Holds the run's application settings in one AppState record fetched through State(), so the
 * setters and getters see the values of the current Services object. Most settings are plain
 * values, while the data folder and the device language are worked out on demand from the
 * environment unless one was set. DataFolder() also creates the folder, and OpenLink() checks a
 * link before it hands it to the installed opener or to a logging one.
 */
#include "engine/platform/App.h"

#include <pwd.h>
#include <unistd.h>

#include <cstdlib>
#include <system_error>

#include "engine/core/Log.h"
#include "engine/core/Services.h"
#include "engine/platform/LinkOpener.h"
#include "engine/platform/LoggedLinkOpener.h"

namespace engine {
namespace {

// Fixed at compile time and used only as the starting value, so SetPlatform() can still replace
// it. A browser build matches none of these tests and counts as Linux.
constexpr engine::Platform kBuildPlatform =
#if defined(__ANDROID__)
    engine::Platform::Android;
#elif defined(__APPLE__)
    engine::Platform::MacOs;
#elif defined(_WIN32)
    engine::Platform::Windows;
#else
    engine::Platform::Linux;
#endif

struct AppState {
  bool authoring = false;
  bool playing = true;
  engine::Platform platform = kBuildPlatform;
  std::filesystem::path dataFolder;  // empty until set or first resolved
  // Set before the attempt, so a failed creation is not retried or logged again on later calls.
  bool dataFolderChecked = false;    // creation tried for dataFolder
  bool dataFolderWritable = true;
  int targetFrameRate = 60;
  std::optional<engine::DeviceLanguage> language;
  bool quitRequested = false;
  std::shared_ptr<LinkOpener> linkOpener;  // null: log links
};

AppState& State() {
  return Services::Of<AppState>();
}

// Treats an empty environment variable like an unset one, so callers test only for null.
const char* NonEmpty(const char* value) {
  return value && *value ? value : nullptr;
}

// HOME, or the password database when the environment lacks it.
const char* HomeFolder() {
  if (const char* home = NonEmpty(std::getenv("HOME"))) return home;
  // The entry lives in storage owned by the C library that a later lookup may overwrite, so the
  // caller must copy the text at once.
  if (const passwd* entry = getpwuid(getuid())) return NonEmpty(entry->pw_dir);
  return nullptr;
}

std::filesystem::path ResolveDefaultFolder() {
  std::filesystem::path folder = App::DefaultDataFolder(std::getenv("XDG_DATA_HOME"), HomeFolder());
  if (folder.empty()) {
    // Relative to the working directory at the first call; the result is then kept, so a later
    // change of directory does not alter which path is stored.
    folder = std::filesystem::current_path() / "puffball-data";
    Log::Warning("No home folder found; keeping data in " + folder.string());
  }
  return folder;
}

// `text` with control characters written as \xNN, so a refused link cannot break log lines.
std::string Printable(const std::string& text) {
  constexpr char kHex[] = "0123456789abcdef";
  std::string out;
  out.reserve(text.size());
  for (const char c : text) {
    // Where char is signed, bytes from 0x80 up would be negative and pass the test below 0x20. The
    // cast keeps UTF-8 text unescaped.
    const auto u = static_cast<unsigned char>(c);
    if (u < 0x20 || u == 0x7f) {
      out += "\\x";
      // High digit first: a newline, 0x0a, gives digits 0 and 10, written as \x0a.
      out += kHex[u >> 4];
      out += kHex[u & 0xf];
    } else {
      out += c;
    }
  }
  return out;
}

}  // namespace

bool App::Authoring() {
  return State().authoring;
}
void App::SetAuthoring(bool authoring) {
  State().authoring = authoring;
}

bool App::Playing() {
  return State().playing;
}
void App::SetPlaying(bool playing) {
  State().playing = playing;
}

engine::Platform App::Platform() {
  return State().platform;
}
void App::SetPlatform(engine::Platform platform) {
  State().platform = platform;
}

const std::filesystem::path& App::DataFolder() {
  AppState& state = State();
  if (state.dataFolder.empty()) state.dataFolder = ResolveDefaultFolder();
  // A run that may not write skips creation and leaves the check open, so the folder is still made
  // on the first call after writing is allowed.
  if (!state.dataFolderChecked && state.dataFolderWritable) {
    state.dataFolderChecked = true;
    std::error_code error;
    std::filesystem::create_directories(state.dataFolder, error);
    if (error)
      Log::Error("Cannot create the data folder " + state.dataFolder.string() + ": " +
                 error.message());
  }
  return state.dataFolder;
}

void App::SetDataFolder(const std::filesystem::path& folder) {
  AppState& state = State();
  state.dataFolder = folder;
  // The new folder needs its own creation attempt; without this reset it would be assumed to
  // exist.
  state.dataFolderChecked = false;
}

bool App::DataFolderWritable() {
  return State().dataFolderWritable;
}
void App::SetDataFolderWritable(bool writable) {
  State().dataFolderWritable = writable;
}

std::filesystem::path App::DefaultDataFolder(const char* xdgDataHome, const char* home) {
  // Relative values of XDG_DATA_HOME are invalid and ignored, as the base directory rules say.
  if (const char* xdg = NonEmpty(xdgDataHome); xdg && xdg[0] == '/')
    return std::filesystem::path(xdg) / "puffball";
  if (const char* h = NonEmpty(home)) return std::filesystem::path(h) / ".local/share/puffball";
  return {};
}

int App::TargetFrameRate() {
  return State().targetFrameRate;
}
void App::SetTargetFrameRate(int framesPerSecond) {
  State().targetFrameRate = framesPerSecond;
}

engine::DeviceLanguage App::DeviceLanguage() {
  // The environment is read on each call without an override, and the result is not stored.
  if (State().language) return *State().language;
  return DeviceLanguageFromEnvironment(std::getenv("LC_ALL"), std::getenv("LC_MESSAGES"),
                                       std::getenv("LANG"));
}

void App::SetDeviceLanguage(std::optional<engine::DeviceLanguage> language) {
  State().language = language;
}

bool App::OpenLink(const std::string& url) {
  // Checked before either opener is chosen, so an installed opener never receives a refused link
  // from here.
  if (!LinkOpener::IsOpenable(url)) {
    Log::Error("Refusing to open the link '" + Printable(url) + "': only " +
               LinkOpener::SchemeList() + " links are opened");
    return false;
  }
  if (LinkOpener* opener = State().linkOpener.get()) return opener->Open(url);
  // Built on first use and shared across Services objects, unlike the opener kept in AppState.
  static LoggedLinkOpener logged;
  return logged.Open(url);
}

void App::SetLinkOpener(std::shared_ptr<engine::LinkOpener> opener) {
  State().linkOpener = std::move(opener);
}

void App::Quit() {
  State().quitRequested = true;
}
bool App::QuitRequested() {
  return State().quitRequested;
}
void App::ClearQuitRequest() {
  State().quitRequested = false;
}

}  // namespace engine
