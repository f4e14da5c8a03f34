#pragma once

#include <filesystem>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

namespace engine {

/// A key-value preferences store kept in one JSON object file: string keys, int, float and
/// string values. The file is read on first use and written only by Save(), atomically (a temp
/// file in the same folder, flushed to disk, renamed over). A malformed file is logged, kept
/// beside as "<name>.broken" and replaced by an empty store. Main thread only.
class Preferences {
 public:
  /// The store of "prefs.json" in App::DataFolder(). When the data folder changes, unsaved
  /// changes go to the previous folder's file first and the new folder's file is used.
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
  /// Writes the store to its file atomically; false (and an error logged) when it fails, in
  /// which case the previous file is left as it was.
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
};

}  // namespace engine
