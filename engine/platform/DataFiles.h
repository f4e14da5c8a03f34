#pragma once

#include <cstddef>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace engine {

/// What reading a saved file found.
enum class ReadStatus {
  Read,        ///< the whole file is in `text`
  Missing,     ///< there is no file (nor a link to one)
  Unreadable,  ///< something is there but cannot be read: a folder, a device, a read error
  TooLarge,    ///< a file larger than the limit: damaged, it was not read
};

/// The outcome of DataFiles::Read.
struct ReadResult {
  ReadStatus status = ReadStatus::Missing;
  std::string text;   ///< the file's bytes when Read
  std::string error;  ///< why, when Unreadable or TooLarge
};

/// File operations for saved data: whole-file reads that never throw, writes that replace a
/// file atomically, and damaged files moved aside instead of lost. A symbolic link in a saved
/// file's place is followed: reads, writes and copies kept aside all go to its final target,
/// and the link stays. Blocking. Stateless: the save writer (SaveWriter) calls
/// WriteAtomically from its own thread while the main thread reads other files.
class DataFiles {
 public:
  DataFiles() = delete;

  /// Largest saved file read, in bytes: far above any real one (a few hundred bytes), so a
  /// larger file is damaged rather than progress.
  static constexpr std::size_t kMaxFileBytes = std::size_t{1} << 20;

  /// The whole content of `file`, at most `maxBytes` long. Never blocks on a device or pipe
  /// and never throws.
  static ReadResult Read(const std::filesystem::path& file, std::size_t maxBytes = kMaxFileBytes);

  /// Replaces `file` with `text`: written to a temporary file in the same folder, flushed to
  /// disk, renamed over `file`, folder flushed. On failure returns false with `error` set and
  /// leaves the previous file as it was.
  [[nodiscard]] static bool WriteAtomically(const std::filesystem::path& file,
                                            std::string_view text, std::string& error);

  /// Deletes the temporary files an interrupted WriteAtomically of `file` left in its folder.
  static void RemoveStaleTemporaries(const std::filesystem::path& file);

  /// Moves `file` to "<file>.broken", shifting the earlier copies up to the first free slot
  /// (".broken.1", ".broken.2", …) so that at most the newest `keep` (at least 1) remain; the
  /// oldest goes only when every slot is taken. Returns where the file went, or nothing with
  /// `error` set (the file then stays where it was).
  static std::optional<std::filesystem::path> KeepAside(const std::filesystem::path& file, int keep,
                                                        std::string& error);

  /// "<file>.broken" for index 0, "<file>.broken.<index>" after it.
  static std::filesystem::path BrokenCopy(const std::filesystem::path& file, int index);

  /// `file` with symbolic links in its place followed to their final target (relative links
  /// from the link's folder); `file` itself when it is no link or the chain cannot be read.
  static std::filesystem::path FollowLinks(const std::filesystem::path& file);
};

}  // namespace engine
