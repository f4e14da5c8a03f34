#pragma once

#include <exception>
#include <filesystem>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "engine/assets/FieldCodec.h"
#include "engine/assets/Problem.h"
#include "engine/assets/RecordJson.h"
#include "engine/platform/SaveWriter.h"

namespace Varn::LumoToolkit::Persistence {

/// What a load found at a record's path.
enum class LoadStatus {
  Loaded,      ///< the record came from the file
  Missing,     ///< there is no file
  Damaged,     ///< the file is not the record's JSON; moved aside when it could be
  Unreadable,  ///< something is there that cannot be read; left as it is
};

/// The outcome of PersitantDataUtils::Load.
struct LoadResult {
  LoadStatus status = LoadStatus::Missing;
  /// Whether a save may replace what is at the path: false while a file that could not be
  /// read, or a damaged one that could not be moved aside, is still there.
  bool mayReplace = true;
  /// Why the file was not loaded (already logged); empty when it loaded or was missing.
  std::string problem;
};

/// What became of a save.
enum class SaveStatus {
  Saved,      ///< the file holds the record
  Failed,     ///< the file was not written (logged); the previous one stays
  NotSaving,  ///< the game plays without saving: nothing was written, as asked
  Pending,    ///< handed to the save writer, whose outcome is not in yet
};

/// The outcome of a save.
struct SaveResult {
  SaveStatus status = SaveStatus::Saved;
  /// Why, when not Saved.
  std::string reason;

  bool Saved() const { return status == SaveStatus::Saved; }
};

/// One JSON file per plain record, below the persistent data folder. Loading logs its path;
/// a file that exists but is not the record's JSON (unparsable, of the wrong shape, too large)
/// is moved aside (".broken", the newest few kept) so what it held can be recovered; one that
/// cannot be read at all is left where it is. Either gets one error line. Saving replaces the
/// file atomically, on the calling thread (SaveData) or on the save writer's
/// (SaveDataInBackground). Paths that would leave the data folder (absolute, "..") are refused with
/// an error. While the data folder is not writable (App::DataFolderWritable), files are read
/// but nothing is written, moved or removed. Loading and removing a file first wait for the
/// save writer, so they always see the saves handed to it. Main thread only.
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
    return Load(subPath, obj).status == LoadStatus::Loaded;
  }

  /// LoadData that says what it found. `required` lists JSON pointers the file must hold to
  /// be the record's file ("*" standing for every element of an array, "/keys/*/id"); a file
  /// lacking one is damaged, like unparsable text.
  template <class T>
  static LoadResult Load(std::string_view subPath, T& obj,
                         std::span<const std::string_view> required = {}) {
    obj = T{};
    std::filesystem::path file;
    engine::Json json;
    if (auto early = ReadForLoad(subPath, required, file, json)) return *early;
    std::string why;
    try {
      T loaded{};
      std::vector<engine::Problem> problems;
      engine::ReadContext ctx(engine::FieldMode::Stored, std::string(), &problems);
      engine::ReadValue(json, loaded, ctx);
      ctx.Finish(engine::ReadContext::HookErrors::Throw);
      if (problems.empty()) {
        obj = std::move(loaded);
        return LoadResult{LoadStatus::Loaded, true, {}};
      }
      why = engine::FormatProblem(problems.front());
    } catch (const std::exception& e) {
      why = e.what();
    }
    return RefuseFile(file, why);
  }

  /// Writes `obj` as JSON to `subPath`, replacing any file there atomically. A failure is
  /// logged; the previous file then stays as it was.
  template <class T>
  static SaveResult SaveData(std::string_view subPath, const T& obj) {
    std::string text;
    try {
      text = engine::RecordToJson(obj);
    } catch (const std::exception& e) {
      LogSaveError(subPath, e.what());
      return SaveResult{SaveStatus::Failed, e.what()};
    }
    return WriteText(subPath, text);
  }

  /// SaveData off the main thread: the text is made now and handed to the save writer
  /// (engine::SaveWriter), which replaces the file later. Pending when handed over: `done` then
  /// gets the writer's outcome on the main thread, a failure's error line logged first. Any
  /// other result is the outcome at once and `done` is not called: playing without saving, a
  /// refused path or a record that cannot be written (both logged).
  template <class T>
  static SaveResult SaveDataInBackground(std::string_view subPath, const T& obj,
                                         engine::SaveWriter::Done done) {
    std::string text;
    try {
      text = engine::RecordToJson(obj);
    } catch (const std::exception& e) {
      LogSaveError(subPath, e.what());
      return SaveResult{SaveStatus::Failed, e.what()};
    }
    return HandOverText(subPath, std::move(text), std::move(done));
  }

  /// Hands `text` for `subPath` to the save writer; see SaveDataInBackground.
  static SaveResult HandOverText(std::string_view subPath, std::string text,
                                 engine::SaveWriter::Done done);

  /// Deletes the file at `subPath` if there is one.
  static void RemoveData(std::string_view subPath);

  /// The file `subPath` names below the data folder; empty (and an error logged) when it is
  /// empty, absolute or climbs out with "..".
  static std::filesystem::path ResolveInside(std::string_view subPath);

  /// Writes `text` to `subPath` atomically; Failed (logged) when it cannot.
  static SaveResult WriteText(std::string_view subPath, std::string_view text);

  /// The first of `required` (see Load) that `json` lacks, as the JSON pointer of the missing
  /// member ("/inventory/keys/0/id"); empty when it has them all.
  static std::string FindMissingMember(const engine::Json& json,
                                       std::span<const std::string_view> required);

 private:
  // Logs "Loading <path>", removes what an interrupted save left, reads and parses the file
  // and checks the members `required` names. The outcome when that ends the load (missing,
  // unreadable, damaged); nothing when `json` holds an object to read the record from.
  static std::optional<LoadResult> ReadForLoad(std::string_view subPath,
                                               std::span<const std::string_view> required,
                                               std::filesystem::path& file, engine::Json& json);
  // Moves a damaged file aside, with one error line naming why and where it went.
  static LoadResult RefuseFile(const std::filesystem::path& file, const std::string& why);
  static void LogSaveError(std::string_view subPath, const std::string& why);
};

}  // namespace Varn::LumoToolkit::Persistence
