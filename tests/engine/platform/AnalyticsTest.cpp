/*
 * Checks the event file that Analytics appends to: the form of a line, rotation by size, and what
 * happens when the file cannot be written. Each test points App at its own temporary data folder
 * and reads the resulting files back as text.
 */
#include "engine/platform/Analytics.h"

#include <gtest/gtest.h>

#include <regex>
#include <string>

#include "engine/core/Log.h"
#include "engine/platform/App.h"
#include "tests/engine/platform/TempFolder.h"

namespace {

using engine::Analytics;
using engine::ProgressionStatus;
using testing_support::ReadText;
using testing_support::WriteText;

class AnalyticsTest : public ::testing::Test {
 protected:
  // Members are built before this body runs, so the folder's path is ready here.
  AnalyticsTest() { engine::App::SetDataFolder(temp.Path()); }
  testing_support::TempFolder temp;
  engine::LogCapture log{true};
};

TEST_F(AnalyticsTest, EventsAreAppendedOnePerLine) {
  Analytics::SetBuildVersion("2.5");
  Analytics::ProgressionEvent(ProgressionStatus::Start, "game");
  Analytics::ProgressionEvent(ProgressionStatus::Fail, "level_3", -4);
  const std::string text = ReadText(Analytics::File());
  const auto newline = text.find('\n');
  ASSERT_NE(newline, std::string::npos);
  const std::string second = text.substr(newline + 1);
  EXPECT_EQ(second.find('\n'), second.size() - 1) << "two lines, each ending in a newline";
  const std::string tail = R"(","build":"2.5","status":"Fail","progression":"level_3","score":-4})";
  // Compared from the end, leaving out the final newline, because the time and session at the
  // front can only be matched by pattern.
  EXPECT_EQ(second.substr(second.size() - 1 - tail.size(), tail.size()), tail);
  EXPECT_TRUE(std::regex_search(
      second,
      std::regex(R"(^\{"time":"\d{4}-\d\d-\d\dT\d\d:\d\d:\d\d\.\d{3}Z","session":"[0-9a-f]{32}")")))
      << second;
}

TEST_F(AnalyticsTest, TheFileIsRotatedBeforeItPassesOneMegabyte) {
  // The 20 bytes left are too few for an event line, so the old text must move whole to the
  // rotated file.
  const std::string old(Analytics::kRotateBytes - 20, 'x');
  WriteText(Analytics::File(), old);
  Analytics::ProgressionEvent(ProgressionStatus::Complete, "game", 1);
  EXPECT_EQ(ReadText(Analytics::RotatedFile()), old);
  const std::string now = ReadText(Analytics::File());
  EXPECT_NE(now.find(R"("status":"Complete")"), std::string::npos);
  EXPECT_EQ(now.find('x'), std::string::npos);
}

TEST_F(AnalyticsTest, AnUnwritableFileIsAWarningOnly) {
  // A folder in the file's place cannot be opened for writing.
  std::filesystem::create_directories(Analytics::File());
  Analytics::ProgressionEvent(ProgressionStatus::Start, "game");
  EXPECT_TRUE(log.HasContaining(engine::LogLevel::Warning, "Cannot record the analytics event"));
}

}  // namespace
