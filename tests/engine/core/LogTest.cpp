/*
 * Sends lines through the static Log calls and compares what reached the console, the captures, a
 * size-limited file and an in-memory history. The console's level is set through static calls as
 * well, so a guard object restores it and no test changes what a later one sees. Captures built
 * with true keep the console quiet and have to exist before the lines they should silence.
 */
#include "engine/core/Log.h"

#include <filesystem>
#include <string>
#include <vector>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "engine/core/LogFile.h"
#include "engine/core/LogHistory.h"
#include "tests/engine/platform/TempFolder.h"

namespace {

using engine::Log;
using engine::LogLevel;

// Keeps the console's level for the test and puts it back after.
class ConsoleLevel {
 public:
  // The old level is read in the initializer, before the body replaces it; the other way round,
  // the new level would be saved and nothing restored.
  explicit ConsoleLevel(LogLevel level) : saved_(Log::ConsoleLevel()) {
    Log::SetConsoleLevel(level);
  }
  ~ConsoleLevel() { Log::SetConsoleLevel(saved_); }

 private:
  LogLevel saved_;
};

// Order and texts matter: the tests count these lines and match them by position.
void OneOfEach() {
  Log::Debug("d");
  Log::Info("i");
  Log::Warning("w");
  Log::Error("e");
}

TEST(Log, TheConsoleShowsItsLevelAndUpWhileCapturesGetEveryLine) {
  // Holds only if no earlier test left another level behind, which is why changes go through the
  // guard.
  EXPECT_EQ(Log::ConsoleLevel(), LogLevel::Warning) << "the console's default";
  struct Case {
    LogLevel level;
    const char* console;
  };
  for (const Case& c :
       {Case{LogLevel::Debug, "[D] d\n[I] i\n[W] w\n[E] e\n"},
        Case{LogLevel::Info, "[I] i\n[W] w\n[E] e\n"}, Case{LogLevel::Warning, "[W] w\n[E] e\n"},
        Case{LogLevel::Error, "[E] e\n"}}) {
    SCOPED_TRACE(engine::LogLevelName(c.level));
    const ConsoleLevel level(c.level);
    // Built without true, so the console still prints and its text can be compared below.
    engine::LogCapture capture;
    testing::internal::CaptureStderr();
    OneOfEach();
    EXPECT_EQ(testing::internal::GetCapturedStderr(), c.console);
    EXPECT_EQ(capture.Records().size(), 4u);
    EXPECT_TRUE(capture.Has(LogLevel::Debug, "d") && capture.Has(LogLevel::Error, "e"));
  }
}

TEST(Log, LevelsReadFromTheirNames) {
  EXPECT_EQ(engine::ParseLogLevel("debug"), LogLevel::Debug);
  EXPECT_EQ(engine::ParseLogLevel("info"), LogLevel::Info);
  EXPECT_EQ(engine::ParseLogLevel("warning"), LogLevel::Warning);
  EXPECT_EQ(engine::ParseLogLevel("error"), LogLevel::Error);
  // A name must match in full and in lower case, so a capital, a short form and an empty string
  // give no level.
  for (const char* bad : {"", "Debug", "warn", "loud"}) EXPECT_FALSE(engine::ParseLogLevel(bad));
  EXPECT_STREQ(engine::LogLevelName(LogLevel::Warning), "warning");
}

// A sink that leaves during a line does not upset the others, and gets no more lines.
TEST(Log, ASinkMayLeaveWhileALineIsWritten) {
  // With a capture on each side of the leaving sink, the test shows whether its removal makes Log
  // skip or repeat a neighbour: both must end with exactly 2 records.
  engine::LogCapture before(true);
  struct Leaving final : engine::LogSink {
    int lines = 0;
    void Write(LogLevel, std::string_view, const engine::Object*) override {
      ++lines;
      Log::RemoveSink(this);
    }
  } leaving;
  // The sink is a local passed by pointer. Its first Write removes it, so it is no longer
  // registered when the test returns.
  Log::AddSink(&leaving);
  engine::LogCapture after(true);
  Log::Info("one");
  Log::Info("two");
  EXPECT_EQ(leaving.lines, 1);
  EXPECT_EQ(before.Records().size(), 2u);
  EXPECT_EQ(after.Records().size(), 2u);
}

std::vector<std::string> Lines(const std::filesystem::path& file) {
  std::vector<std::string> lines;
  std::string text = testing_support::ReadText(file);
  for (std::size_t at = 0; at < text.size();) {
    const std::size_t end = text.find('\n', at);
    lines.push_back(text.substr(at, end - at));
    // Text after the last newline still counts: for "a\nb" the second find gives npos, substr
    // clips the huge length to "b", and at jumps to the end, which stops the loop.
    at = end == std::string::npos ? text.size() : end + 1;
  }
  return lines;
}

// The file keeps every line at its level, stamped with the time, and moves aside before it
// would pass its size: one older file is kept.
TEST(LogFile, WritesItsLevelAndUpAndRotatesBeforeItsSize) {
  EXPECT_EQ(engine::LogFile::kRotateBytes, 1024u * 1024u);
  const testing_support::TempFolder folder;
  const auto file = folder.Path() / "puffball.log";
  EXPECT_EQ(engine::LogFile::RotatedPath(file), folder.Path() / "puffball.1.log");
  const engine::LogCapture quiet(true);  // keeps the console out of it
  {
    // The block closes the log before the file is read back. Debug lies below Info, so three of
    // the four calls are written.
    engine::LogFile log(file, LogLevel::Info, 400);
    ASSERT_TRUE(log.IsOpen());
    OneOfEach();
  }
  std::vector<std::string> lines = Lines(file);
  ASSERT_EQ(lines.size(), 4u);  // the run's first line, then i, w, e
  EXPECT_THAT(lines[1], testing::MatchesRegex(R"(^[0-9-]+T[0-9:.]+Z \[I\] i$)"));
  EXPECT_THAT(lines[3], testing::EndsWith(" [E] e"));
  {
    engine::LogFile log(file, LogLevel::Info, 400);
    // Each message has 33 characters and "[W] " adds 4, so ten lines with their time stamps pass
    // 400 bytes and force at least one rotation.
    for (int i = 0; i < 10; ++i)
      Log::Warning("a line of some forty characters " + std::to_string(i));
  }
  lines = Lines(file);
  const std::vector<std::string> older = Lines(engine::LogFile::RotatedPath(file));
  EXPECT_LE(std::filesystem::file_size(file), 400u);
  EXPECT_LE(std::filesystem::file_size(engine::LogFile::RotatedPath(file)), 400u);
  EXPECT_THAT(lines.back(), testing::EndsWith("[W] a line of some forty characters 9"));
  EXPECT_THAT(older.back(), testing::HasSubstr("[W] a line of some forty characters "));
}

TEST(LogFile, AFolderThatCannotHoldItWarnsAndWritesNothing) {
  engine::LogCapture capture(true);
  // No folder can be made under /proc, so opening fails. The capture is already in place and sees
  // the warning logged during construction.
  engine::LogFile log("/proc/no/such/folder/puffball.log", LogLevel::Info);
  EXPECT_FALSE(log.IsOpen());
  EXPECT_TRUE(capture.HasContaining(LogLevel::Warning, "/proc/no/such/folder/puffball.log"));
  Log::Info("goes nowhere");
}

TEST(LogHistory, KeepsTheLastLinesOldestFirst) {
  engine::LogHistory history(3);
  EXPECT_EQ(history.Size(), 0u);
  const engine::LogCapture quiet(true);  // keeps the console out of it
  // Five lines meet room for three, so a and b drop out and index 0 is c. The Debug line is kept
  // too, as the history does not filter by level.
  for (const char* text : {"a", "b", "c", "d"}) Log::Info(text);
  Log::Debug("e");
  ASSERT_EQ(history.Size(), 3u);
  EXPECT_EQ(history.At(0).text, "c");
  EXPECT_EQ(history.At(1).text, "d");
  EXPECT_EQ(history.At(2).text, "e");
  EXPECT_EQ(history.At(2).level, LogLevel::Debug);
}

}  // namespace
