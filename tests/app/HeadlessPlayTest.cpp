#include "app/HeadlessPlay.h"

#include <unistd.h>

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "app/Launcher.h"
#include "engine/core/Log.h"
#include "engine/platform/Preferences.h"
#include "tests/engine/platform/TempFolder.h"

namespace {

// Sends `signal` to the process when the game first logs `line`, as Ctrl-C in the middle of a
// run would; the preference it sets then shows whether the run saved the preferences after.
class SignalOnLine final : public engine::LogSink {
 public:
  SignalOnLine(int signal, std::string line) : signal_(signal), line_(std::move(line)) {
    engine::Log::AddSink(this);
  }
  ~SignalOnLine() override { engine::Log::RemoveSink(this); }
  SignalOnLine(const SignalOnLine&) = delete;
  SignalOnLine& operator=(const SignalOnLine&) = delete;

  void Write(engine::LogLevel, std::string_view text, const engine::Object*) override {
    if (sent_ || text != line_) return;
    sent_ = true;
    engine::Preferences::Shared().SetInt("stoppedBy", signal_);
    std::raise(signal_);
  }

 private:
  int signal_;
  std::string line_;
  bool sent_ = false;
};

// SIGTERM and SIGINT end a headless run at the end of the frame: the summary is printed, the
// preferences saved, and the exit code tells the signal (128 + its number). The run is forked
// off, so that the signal reaches only it.
TEST(HeadlessPlay, ASignalStopsTheRunWithItsSummaryAndSavedPreferences) {
  const std::string style = GTEST_FLAG_GET(death_test_style);
  GTEST_FLAG_SET(death_test_style, "fast");
  struct Case {
    bool autopilot;
    int signal;
    const char* name;
    const char* summary;
  };
  const Case cases[] = {
      {false, SIGTERM, "SIGTERM", "level 1 stopped after "},
      {false, SIGINT, "SIGINT", "level 1 stopped after "},
      {true, SIGTERM, "SIGTERM", "autopilot: 0 of 3 levels won"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.autopilot ? "autopilot, " : "") + c.name);
    const testing_support::TempFolder data;
    app::LaunchOptions options;
    options.headless = true;
    options.autopilot = c.autopilot;
    options.levels = 3;
    options.assetsDir = PUFFBALL_SOURCE_ASSETS;
    options.dataDir = data.Path().string();
    EXPECT_EXIT(
        {
          dup2(STDERR_FILENO, STDOUT_FILENO);
          SignalOnLine stop(c.signal, "Enter Game");
          const int code = app::Launch(options);
          std::fflush(nullptr);
          std::_Exit(code);
        },
        testing::ExitedWithCode(128 + c.signal),
        testing::AllOf(testing::HasSubstr(c.summary),
                       testing::HasSubstr(std::string("puffball: stopped by ") + c.name)));
    EXPECT_THAT(testing_support::ReadText(data.Path() / "prefs.json"),
                testing::HasSubstr("\"stoppedBy\": " + std::to_string(c.signal)));
  }
  GTEST_FLAG_SET(death_test_style, style);
}

}  // namespace
