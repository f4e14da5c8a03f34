#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

class Object;

/// Severity of a log line.
enum class LogLevel { Debug, Info, Warning, Error };

/// "debug", "info", "warning", "error".
const char* LogLevelName(LogLevel level);
/// The level of one of those names, or none.
std::optional<LogLevel> ParseLogLevel(std::string_view name);

/// Receives every log line; sinks are owned by whoever adds them.
class LogSink {
 public:
  virtual ~LogSink() = default;
  /// One line; `context` is the object named with it, or null.
  virtual void Write(LogLevel level, std::string_view text, const Object* context) = 0;
};

/// The engine log. Lines go to the console (stderr: "[D] text", "[I] …", "[W] …", "[E] …",
/// followed by " (name)" when a context object is given) from its level up, warnings and errors
/// by default, and every line to every added sink (captures, the log file, the inspector's
/// history), whatever the console's level. The sinks and levels belong to the current Services
/// object. Writing a line allocates nothing once warm. Main thread only.
class Log {
 public:
  static void Debug(std::string_view text, const Object* context = nullptr);
  static void Info(std::string_view text, const Object* context = nullptr);
  static void Warning(std::string_view text, const Object* context = nullptr);
  static void Error(std::string_view text, const Object* context = nullptr);
  static void Write(LogLevel level, std::string_view text, const Object* context = nullptr);

  /// Adds a sink; the caller keeps it alive until RemoveSink. A sink added while a line is
  /// written gets the lines after it.
  static void AddSink(LogSink* sink);
  /// Removes a sink; it may do so while it writes a line.
  static void RemoveSink(LogSink* sink);

  /// Lines below this level are not written to the console (sinks still get them). Default
  /// Warning.
  static void SetConsoleLevel(LogLevel level);
  static LogLevel ConsoleLevel();
  /// Turns the console sink off or on (default on).
  static void SetConsoleEnabled(bool enabled);
};

/// One recorded line.
struct LogRecord {
  LogLevel level;
  std::string text;
  std::string context;  ///< name of the context object, empty without one
};

/// Records every line written while it lives (RAII), for tests.
class LogCapture final : public LogSink {
 public:
  /// `quiet` mutes the console while the capture lives.
  explicit LogCapture(bool quiet = false);
  ~LogCapture() override;
  LogCapture(const LogCapture&) = delete;
  LogCapture& operator=(const LogCapture&) = delete;

  void Write(LogLevel level, std::string_view text, const Object* context) override;

  const std::vector<LogRecord>& Records() const { return records_; }
  /// Number of lines of `level` whose text equals `text` exactly.
  [[nodiscard]] int Count(LogLevel level, std::string_view text) const;
  /// Whether a line of `level` equals `text` exactly.
  [[nodiscard]] bool Has(LogLevel level, std::string_view text) const {
    return Count(level, text) > 0;
  }
  /// Whether any line of `level` contains `part`.
  [[nodiscard]] bool HasContaining(LogLevel level, std::string_view part) const;
  /// Number of lines of `level`.
  [[nodiscard]] int CountLevel(LogLevel level) const;
  void Clear() { records_.clear(); }

 private:
  std::vector<LogRecord> records_;
  bool quiet_;
};

}  // namespace engine
