#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace engine {

/// File operations for saved data: whole-file reads, writes that replace a file atomically,
/// and damaged files moved aside instead of lost. Blocking; main thread only.
class DataFiles {
 public:
  DataFiles() = delete;

  /// The whole content of `file`; nothing when it cannot be read (`error` says why).
  static std::optional<std::string> Read(const std::filesystem::path& file, std::string& error);

  /// Replaces `file` with `text`: written to a temporary file in the same folder, flushed to
  /// disk, renamed over `file`, folder flushed. On failure returns false with `error` set and
  /// leaves the previous file as it was.
  [[nodiscard]] static bool WriteAtomically(const std::filesystem::path& file,
                                            std::string_view text, std::string& error);

  /// Deletes the temporary files an interrupted WriteAtomically of `file` left in its folder.
  static void RemoveStaleTemporaries(const std::filesystem::path& file);

  /// Moves `file` to "<file>.broken", shifting earlier ones to ".broken.1", ".broken.2", …
  /// and dropping the oldest, so that the newest `keep` (at least 1) damaged copies remain.
  /// Returns where the file went, or nothing with `error` set.
  static std::optional<std::filesystem::path> KeepAside(const std::filesystem::path& file, int keep,
                                                        std::string& error);

  /// "<file>.broken" for index 0, "<file>.broken.<index>" after it.
  static std::filesystem::path BrokenCopy(const std::filesystem::path& file, int index);
};

}  // namespace engine
