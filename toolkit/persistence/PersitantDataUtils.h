#pragma once

#include <exception>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "engine/assets/Problem.h"
#include "engine/assets/RecordJson.h"

namespace Varn::LumoToolkit::Persistence {

/// One JSON file per plain record, below the persistent data folder. Loading logs its path;
/// a file that exists but cannot be read as the record is moved aside (".broken", the newest
/// few kept) so what it held can be recovered. Saving replaces the file atomically. Paths that
/// would leave the data folder (absolute, "..") are refused with an error. Main thread only.
class PersitantDataUtils {
 public:
  PersitantDataUtils() = delete;

  /// Damaged copies kept beside a file.
  static constexpr int kBrokenCopiesKept = 3;

  /// The persistent data folder, "/", then `subPath`.
  static std::string GetFullPersitantPath(std::string_view subPath);

  /// Reads the record at `subPath` into a new T. True and `obj` set on success; false and
  /// `obj` reset to a new T when the file is missing, unreadable or not the record's JSON.
  template <class T>
  static bool LoadData(std::string_view subPath, T& obj) {
    std::filesystem::path file;
    std::string text;
    if (!OpenForLoad(subPath, file, text)) {
      obj = T{};
      return false;
    }
    try {
      std::vector<engine::Problem> problems;
      T loaded = engine::RecordFromJson<T>(text, &problems, file.string());
      if (problems.empty()) {
        obj = std::move(loaded);
        return true;
      }
      RefuseFile(file, engine::FormatProblem(problems.front()));
    } catch (const std::exception& e) {
      RefuseFile(file, e.what());
    }
    obj = T{};
    return false;
  }

  /// Writes `obj` as JSON to `subPath`, replacing any file there atomically. A failure is
  /// logged; the previous file then stays as it was. Returns whether the file was written.
  template <class T>
  static bool SaveData(std::string_view subPath, const T& obj) {
    std::string text;
    try {
      text = engine::RecordToJson(obj);
    } catch (const std::exception& e) {
      LogSaveError(subPath, e.what());
      return false;
    }
    return WriteText(subPath, text);
  }

  /// Deletes the file at `subPath` if there is one.
  static void RemoveData(std::string_view subPath);

  /// The file `subPath` names below the data folder; empty (and an error logged) when it is
  /// empty, absolute or climbs out with "..".
  static std::filesystem::path ResolveInside(std::string_view subPath);

  /// Writes `text` to `subPath` atomically; false (logged) on failure.
  static bool WriteText(std::string_view subPath, std::string_view text);

 private:
  // Logs "Loading <path>"; the file's text when it exists and can be read (false otherwise,
  // an unreadable file moved aside).
  static bool OpenForLoad(std::string_view subPath, std::filesystem::path& file, std::string& text);
  // Moves an unusable file aside, with one error line naming why and where it went.
  static void RefuseFile(const std::filesystem::path& file, const std::string& why);
  static void LogSaveError(std::string_view subPath, const std::string& why);
};

}  // namespace Varn::LumoToolkit::Persistence
