/*
 * Keeps key-value settings in one JSON file, read on first use and written by Save. Getters give
 * the fallback when a key is missing or holds another type; setters change memory and mark the
 * store dirty. A file that could neither be loaded nor set aside leaves its reason in keptFrom_,
 * and from then on Save refuses to write, so existing data is not replaced by a store that started
 * empty. Shared swaps in a new store when the data folder changes.
 */
#include "engine/platform/Preferences.h"

#include <charconv>
#include <limits>
#include <memory>
#include <system_error>

#include "engine/assets/Json.h"
#include "engine/core/Log.h"
#include "engine/core/Services.h"
#include "engine/platform/App.h"
#include "engine/platform/DataFiles.h"

namespace engine {
namespace {

// Damaged copies kept beside the file, as for the saved progress.
constexpr int kBrokenCopiesKept = 3;

// The double whose shortest form is the float's shortest form: the file shows 0.1, not
// 0.10000000149011612, and reads back as the same float.
double ShortestDouble(float value) {
  char text[32];
  const auto written = std::to_chars(text, text + sizeof text, value);
  double result = value;
  std::from_chars(text, written.ptr, result);
  return result;
}

// The session's shared store (see Services).
struct SharedPreferences {
  std::unique_ptr<Preferences> store;
};

}  // namespace

Preferences& Preferences::Shared() {
  std::unique_ptr<Preferences>& shared = Services::Of<SharedPreferences>().store;
  std::filesystem::path file = App::DataFolder() / "prefs.json";
  if (!shared || shared->File() != file) {
    // Changes belong to the file of the folder they were made under.
    if (shared && shared->Dirty()) (void)shared->Save();
    // Destroys the old store, so a reference from an earlier Shared() must not be kept across a
    // change of folder.
    shared = std::make_unique<Preferences>(std::move(file));
  }
  return *shared;
}

Preferences::Preferences(std::filesystem::path file) : file_(std::move(file)) {}

nlohmann::ordered_json& Preferences::Values() {
  if (!loaded_) Load();
  return values_;
}

void Preferences::Load() {
  // Set first, so a load that fails is not tried again on every access.
  loaded_ = true;
  if (App::DataFolderWritable()) DataFiles::RemoveStaleTemporaries(file_);
  const ReadResult read = DataFiles::Read(file_);
  switch (read.status) {
    case ReadStatus::Missing:
      // keptFrom_ stays empty here, so Save may create the file.
      return;
    case ReadStatus::Unreadable:
      keptFrom_ = read.error;
      Log::Error("Cannot read the preferences file " + file_.string() + ": " + read.error +
                 "; it is left as it is and not saved over, starting empty");
      return;
    case ReadStatus::TooLarge:
      SetBrokenAside(read.error);
      return;
    case ReadStatus::Read:
      break;
  }
  Json parsed;
  std::string error;
  if (!ParseJsonText(read.text, parsed, error)) {
    SetBrokenAside(error);
    return;
  }
  // Valid JSON such as [1, 2] ends here too: keys can be looked up only in an object.
  if (!parsed.is_object()) {
    SetBrokenAside("the top level is not an object");
    return;
  }
  values_ = std::move(parsed);
}

void Preferences::SetBrokenAside(const std::string& why) {
  const std::string malformed =
      "The preferences file " + file_.string() + " is malformed (" + why + ")";
  if (!App::DataFolderWritable()) {
    keptFrom_ = why;
    Log::Error(malformed + "; left as it is while playing without saving, starting empty");
    return;
  }
  std::string error;
  const auto broken = DataFiles::KeepAside(file_, kBrokenCopiesKept, error);
  if (!broken) {
    keptFrom_ = why;
    Log::Error(malformed + " and could not be kept aside (" + error +
               "); it is left as it is and not saved over, starting empty");
    return;
  }
  // The damaged content is kept and keptFrom_ is still empty, so the next Save may write the file
  // again.
  Log::Error(malformed + "; kept as " + broken->string() + ", starting empty");
}

int Preferences::GetInt(std::string_view key, int fallback) {
  const Json& values = Values();
  const auto it = values.find(std::string(key));
  if (it == values.end() || !it->is_number_integer()) return fallback;
  // The parser stores non-negative integers as unsigned, while SetInt stores signed ones, so both
  // are handled. Testing unsigned first matters: 18446744073709551615 read as int64 would turn
  // into -1 and pass the range check, where it now gives the fallback.
  if (it->is_number_unsigned()) {
    const auto value = it->get<std::uint64_t>();
    return value <= static_cast<std::uint64_t>(std::numeric_limits<int>::max())
               ? static_cast<int>(value)
               : fallback;
  }
  const auto value = it->get<std::int64_t>();
  if (value < std::numeric_limits<int>::min() || value > std::numeric_limits<int>::max())
    return fallback;
  return static_cast<int>(value);
}

float Preferences::GetFloat(std::string_view key, float fallback) {
  const Json& values = Values();
  const auto it = values.find(std::string(key));
  // A number stored by SetInt is not converted and gives the fallback. A float of 1 survives a
  // reload because the library writes it as 1.0.
  if (it == values.end() || !it->is_number_float()) return fallback;
  return static_cast<float>(it->get<double>());
}

std::string Preferences::GetString(std::string_view key, std::string_view fallback) {
  const Json& values = Values();
  const auto it = values.find(std::string(key));
  if (it == values.end() || !it->is_string()) return std::string(fallback);
  return it->get<std::string>();
}

void Preferences::SetInt(std::string_view key, int value) {
  Values()[std::string(key)] = value;
  dirty_ = true;
}

void Preferences::SetFloat(std::string_view key, float value) {
  Values()[std::string(key)] = ShortestDouble(value);
  dirty_ = true;
}

void Preferences::SetString(std::string_view key, std::string_view value) {
  Values()[std::string(key)] = std::string(value);
  dirty_ = true;
}

bool Preferences::HasKey(std::string_view key) {
  return Values().contains(std::string(key));
}

void Preferences::DeleteKey(std::string_view key) {
  // Deleting a missing key changes nothing and does not mark the store dirty.
  if (Values().erase(std::string(key)) > 0) dirty_ = true;
}

void Preferences::DeleteAll() {
  Values() = Json::object();
  dirty_ = true;
}

bool Preferences::Save() {
  // Loads the file if nothing has yet; otherwise the keptFrom_ test below would pass and an unread
  // file be overwritten.
  const Json& values = Values();
  if (!App::DataFolderWritable()) return false;
  if (!keptFrom_.empty()) {
    // Without changes nothing is lost by keeping the file: no need to say it again.
    if (!dirty_) return false;
    Log::Error("Not saving the preferences to " + file_.string() + ": it could not be loaded (" +
               keptFrom_ + ") and is kept as it is");
    return false;
  }
  // Invalid UTF-8 in a string is replaced rather than thrown: the rest of the store still saves.
  const std::string text = values.dump(2, ' ', false, Json::error_handler_t::replace) + "\n";
  std::string error;
  if (!DataFiles::WriteAtomically(file_, text, error)) {
    Log::Error("Cannot save the preferences to " + file_.string() + ": " + error);
    return false;
  }
  // Cleared only after the write succeeded, so changes stay marked after a failure and a later
  // Save can write them.
  dirty_ = false;
  return true;
}

}  // namespace engine
