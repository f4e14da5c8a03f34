#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace engine {

/// Status of a progression event.
enum class ProgressionStatus { Start, Complete, Fail };

/// The analytics service: every event becomes one JSON object on its own line of
/// "analytics.jsonl" in the data folder (the queue an uploader drains) and a debug log line.
/// An object holds "time" (UTC, ISO 8601 with milliseconds), "session" (random, one per run),
/// "build", "status", "progression" and, when given, "score". The file is appended to and
/// rotated to "analytics.1.jsonl" before it would pass kRotateBytes. While the game plays
/// without saving (App::DataFolderWritable false) events are only logged. Main thread only.
class Analytics {
 public:
  Analytics() = delete;

  /// Size at which the file is rotated, bytes.
  static constexpr std::uintmax_t kRotateBytes = 1024 * 1024;

  /// The build version events carry, for every platform.
  static void SetBuildVersion(std::string_view version);
  static const std::string& BuildVersion();

  /// Records a progression event, with a score when given.
  static void ProgressionEvent(ProgressionStatus status, std::string_view progression,
                               std::optional<int> score = std::nullopt);

  /// This run's session id (one per Services object): 32 hexadecimal digits.
  static const std::string& SessionId();
  /// The events file in the data folder.
  static std::filesystem::path File();
  /// The file the previous events go to when File() is rotated.
  static std::filesystem::path RotatedFile();
  /// "Start", "Complete", "Fail".
  static const char* StatusName(ProgressionStatus status);
};

}  // namespace engine
