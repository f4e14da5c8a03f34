#pragma once

#include <filesystem>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

namespace engine {

/// A key-value preferences store kept in one JSON object file: string keys, int, float and
/// string values. The file is read on first use and written only by Save(), atomically (a temp
/// file in the same folder, flushed to disk, renamed over), as saved data is: what an
/// interrupted save left is removed at load; a damaged file (not JSON, not an object, nested
/// too deep, too large) gets one error line, is kept beside as "<name>.broken" (the newest
/// three) and replaced by an empty store; a file that cannot be read gets one error line, an
/// empty store and is never saved over. Main thread only.
class Preferences {
 public:
  /// The session's store of "prefs.json" in App::DataFolder() (one per Services object). When
  /// the data folder changes, unsaved changes go to the previous folder's file first and the
  /// new folder's file is used.
  static Preferences& Shared();

  /// A store kept in `file`, whose folder must exist when saving. Nothing is read yet.
  explicit Preferences(std::filesystem::path file);

  /// The int under `key`; `fallback` when it is missing or holds no int.
  int GetInt(std::string_view key, int fallback = 0);
  /// The float under `key`; `fallback` when it is missing or holds no float.
  float GetFloat(std::string_view key, float fallback = 0.0f);
  /// The string under `key`; `fallback` when it is missing or holds no string.
  std::string GetString(std::string_view key, std::string_view fallback = {});
  /// Stores a value under `key`, replacing whatever value (of any type) it held.
  void SetInt(std::string_view key, int value);
  void SetFloat(std::string_view key, float value);
  void SetString(std::string_view key, std::string_view value);

  /// Whether `key` holds a value.
  bool HasKey(std::string_view key);
  /// Removes `key` and its value; unknown keys are ignored.
  void DeleteKey(std::string_view key);
  /// Removes every key.
  void DeleteAll();
  /// Writes the store to its file atomically; false (and an error logged) when it fails or
  /// is refused (the file could not be read at load), in which case the previous file is left
  /// as it was. False without a word while the game plays without saving.
  bool Save();
  /// Whether there are changes not yet saved.
  bool Dirty() const { return dirty_; }

  /// The file this store reads and writes.
  const std::filesystem::path& File() const { return file_; }

 private:
  nlohmann::ordered_json& Values();
  void Load();
  void SetBrokenAside(const std::string& why);

  std::filesystem::path file_;
  nlohmann::ordered_json values_ = nlohmann::ordered_json::object();
  bool loaded_ = false;
  bool dirty_ = false;
  // Why the file must not be saved over; empty when it may be.
  std::string keptFrom_;
};

}  // namespace engine
