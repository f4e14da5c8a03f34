/*
 * Runs the whole program in-process through app::Launch and judges it by its exit code, its
 * console output and the files it leaves. Apart from the first test, which only checks content,
 * the tests fill a LaunchOptions, point dataDir at a temporary folder, launch, and then read the
 * captured streams and the folder. A capture has to start before the launch and be taken after it,
 * and the folder has to outlive both. The expected codes are 0 for a good run, 1 when the data
 * folder is in use and 2 for bad content. State that outlasts a launch, such as the environment or
 * the engine's services, is held in scoped objects where a test depends on it.
 */
#include "app/Launcher.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/core/Services.h"
#include "engine/platform/App.h"
#include "engine/platform/DataFolderLock.h"
#include "tests/engine/platform/TempFolder.h"

namespace {

TEST(Launcher, ValidateExitsWith2OnBadContentAnd0WhenClean) {
  app::LaunchOptions options;
  options.mode = app::LaunchOptions::Mode::Validate;
  options.assetsDir = PUFFBALL_TEST_FIXTURES "/app/broken";
  testing::internal::CaptureStderr();
  EXPECT_EQ(app::Launch(options), 2);
  const std::string printed = testing::internal::GetCapturedStderr();
  // The message has to name the file, the JSON path inside it and the offending value, so that an
  // author can find the mistake from this one line.
  EXPECT_NE(printed.find("Bad.asset.json: /type: unknown type 'NoSuchType'"), std::string::npos)
      << printed;

  // With no assets there is nothing to report, so the same options with only the folder changed
  // must give 0. The folder has a fixed name and may remain from an earlier run, which
  // create_directories accepts.
  const auto empty = std::filesystem::temp_directory_path() / "puffball-empty-assets";
  std::filesystem::create_directories(empty);
  options.assetsDir = empty.string();
  EXPECT_EQ(app::Launch(options), 0);
}

}  // namespace

namespace {

TEST(Launcher, HeadlessPlayBuildsAndStartsALevel) {
  app::LaunchOptions options;
  options.headless = true;
  options.frames = 30;
  options.seed = 5;
  options.assetsDir = PUFFBALL_SOURCE_ASSETS;
  testing_support::TempFolder data;
  options.dataDir = data.Path().string();
  testing::internal::CaptureStdout();
  // The output is taken after Launch returns, so one capture covers the level line, the start
  // through the menu and the closing line.
  EXPECT_EQ(app::Launch(options), 0);
  const std::string printed = testing::internal::GetCapturedStdout();
  EXPECT_NE(printed.find("puffball (headless): level 1 with"), std::string::npos) << printed;
  // Started by the main menu's control, once the menu has faded in.
  EXPECT_NE(printed.find(": started"), std::string::npos) << printed;
  EXPECT_NE(printed.find("level 1 still playing after 30 frames"), std::string::npos) << printed;
}

// The keys and values of the inventory pair up by position: the key of type 11 holds 3 and the key
// of type 0 holds 17. The run reports these as level 4 and 17 coins, so the stored level counts
// from zero while the printed one counts from one.
TEST(Launcher, HeadlessRunsContinueFromTheSavedProgress) {
  const testing_support::TempFolder data;
  testing_support::WriteText(
      data.Path() / "progress.json",
      R"({"inventory":{"keys":[{"type":11,"id":""},{"type":0,"id":""}],"values":[3,17]},)"
      R"("vibrationEnabled":true,"audioEnabled":false})");
  app::LaunchOptions options;
  options.headless = true;
  options.frames = 5;
  options.assetsDir = PUFFBALL_SOURCE_ASSETS;
  options.dataDir = data.Path().string();
  // The second run reads what the first one saved at its end. Five frames are too few to finish a
  // level, so both must report the same level, score and coins; a save that lost or shifted a
  // value would show up in run 1.
  for (int run = 0; run < 2; ++run) {
    SCOPED_TRACE(run);
    testing::internal::CaptureStdout();
    EXPECT_EQ(app::Launch(options), 0);
    const std::string printed = testing::internal::GetCapturedStdout();
    EXPECT_NE(printed.find("puffball (headless): level 4 with"), std::string::npos) << printed;
    EXPECT_NE(printed.find("saved: next level 4, best score 0, coins 17"), std::string::npos)
        << printed;
  }
  // Read once after both runs, so a single matching event from either of them is enough.
  const std::string analytics = testing_support::ReadText(data.Path() / "analytics.jsonl");
  EXPECT_NE(analytics.find(R"("progression":"level_4")"), std::string::npos) << analytics;
}

}  // namespace

namespace {

// Authoring and playing are set apart: an authoring run plays; checking content does not.
TEST(Launcher, SetsAuthoringAndPlayingApart) {
  // A row gives the mode and editor flag to launch with, and whether App::Playing must then hold.
  // App::Authoring is expected to equal the editor flag itself, and the last row shows that
  // Validate keeps authoring on while playing stays off.
  struct Case {
    app::LaunchOptions::Mode mode;
    bool editor;
    bool playing;
  };
  const Case cases[] = {
      {app::LaunchOptions::Mode::Play, true, true},
      {app::LaunchOptions::Mode::Play, false, true},
      {app::LaunchOptions::Mode::Validate, true, false},
  };
  for (const Case& c : cases) {
    engine::Services session;  // each launch is a session of its own
    app::LaunchOptions options;
    options.mode = c.mode;
    options.editor = c.editor;
    options.headless = true;
    options.frames = 1;
    options.assetsDir = PUFFBALL_SOURCE_ASSETS;
    testing_support::TempFolder data;
    options.dataDir = data.Path().string();
    // The output is captured only to keep it out of the test's own log; what the run printed is
    // not checked here.
    testing::internal::CaptureStdout();
    testing::internal::CaptureStderr();
    EXPECT_EQ(app::Launch(options), 0);
    testing::internal::GetCapturedStdout();
    testing::internal::GetCapturedStderr();
    // Both flags are read after Launch has returned but while this row's session is still in
    // scope, so they must survive the end of the run.
    EXPECT_EQ(engine::App::Authoring(), c.editor);
    EXPECT_EQ(engine::App::Playing(), c.playing);
  }
}

}  // namespace

namespace {

// Kept as one constant because the test below writes it and later compares the file with it byte
// for byte.
constexpr const char* kLevel4 =
    R"({"inventory":{"keys":[{"type":11,"id":""},{"type":0,"id":""}],"values":[3,17]},)"
    R"("vibrationEnabled":true,"audioEnabled":false})";

// Options for a short run on the shipped content. Only the path is taken from data, so the caller
// must keep the folder alive until its launch is over. Callers change single fields, such as
// noSave, on the returned copy.
app::LaunchOptions HeadlessOn(const testing_support::TempFolder& data) {
  app::LaunchOptions options;
  options.headless = true;
  options.frames = 5;
  options.assetsDir = PUFFBALL_SOURCE_ASSETS;
  options.dataDir = data.Path().string();
  return options;
}

// Two games on one data folder: the second stops at once with a clear line and exit code 1,
// or, asked to, plays without writing a byte there. The lock is an flock, which two opens of
// the lock file meet just as two processes do.
TEST(Launcher, ASecondGameOnTheSameFolderStopsOrPlaysWithoutSaving) {
  const testing_support::TempFolder data;
  testing_support::WriteText(data.Path() / "progress.json", kLevel4);
  // Held in an optional so that the lock can be let go in the middle of the test. This process
  // owns it, which is why the refusal below must name the test's own process id.
  std::optional<engine::DataFolderLock> first = engine::DataFolderLock::TryTake(data.Path());
  ASSERT_TRUE(first->Held());
  // Lists the file names in the folder. They are sorted because directory_iterator promises no
  // order, and two listings could otherwise differ without any change on disk.
  const auto entries = [&] {
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(data.Path()))
      names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
  };
  // Taken after the lock, so that whatever taking it created is already in the list and does not
  // count as a change.
  const std::vector<std::string> before = entries();

  app::LaunchOptions options = HeadlessOn(data);
  testing::internal::CaptureStdout();
  testing::internal::CaptureStderr();
  EXPECT_EQ(app::Launch(options), 1);
  testing::internal::GetCapturedStdout();
  const std::string refused = testing::internal::GetCapturedStderr();
  // Compared as a whole, not searched, so any further line on stderr fails the test too.
  EXPECT_EQ(refused, "puffball: another game (process " + std::to_string(::getpid()) +
                         ") is using the data folder " + data.Path().string() +
                         "; close it, or add --no-save to play without saving\n");

  // The first lock is still held here: only the option has changed between the refused launch and
  // this one.
  options.noSave = true;
  engine::LogCapture log(true);
  testing::internal::CaptureStdout();
  EXPECT_EQ(app::Launch(options), 0);
  const std::string printed = testing::internal::GetCapturedStdout();
  EXPECT_NE(printed.find("puffball (headless): level 4 with"), std::string::npos) << printed;
  EXPECT_NE(printed.find("not saved (playing without saving): next level 4, best score 0, "
                         "coins 17"),
            std::string::npos)
      << printed;
  EXPECT_TRUE(log.Has(engine::LogLevel::Warning,
                      "Playing without saving: nothing is written to " + data.Path().string()));
  // The names catch a file added or removed, and the text below catches progress rewritten in
  // place; neither check would notice both.
  EXPECT_EQ(entries(), before);
  EXPECT_EQ(testing_support::ReadText(data.Path() / "progress.json"), kLevel4);

  // Destroying the lock frees the folder, so an ordinary launch must now succeed and save. The
  // text searched for below has a colon straight after "saved", which the "not saved (" line
  // cannot match.
  first.reset();
  options.noSave = false;
  testing::internal::CaptureStdout();
  EXPECT_EQ(app::Launch(options), 0);
  EXPECT_NE(testing::internal::GetCapturedStdout().find("saved: next level 4"), std::string::npos);
}

// Saved files that cannot be read or written never stop a run: it plays from the initial data
// and its last line says what became of the progress.
TEST(Launcher, TheLastLineSaysWhatBecameOfTheProgress) {
  // A row has a label for the trace, a function that spoils the folder before the launch, and the
  // start of the phrase expected in the last line. The lambdas capture nothing, so they convert to
  // the plain function pointer.
  const struct {
    const char* what;
    void (*make)(const std::filesystem::path& folder);
    const char* line;
  } cases[] = {
      {"a folder in the file's place",
       [](const std::filesystem::path& folder) {
         std::filesystem::create_directory(folder / "progress.json");
       },
       "not saved ("},
      {"a read error",
       [](const std::filesystem::path& folder) {
         // On Linux this file opens normally, but reading from its start fails because nothing is
         // mapped at address zero. That reaches the read error path, not the one for a file that
         // cannot be opened.
         std::filesystem::create_symlink("/proc/self/mem", folder / "progress.json");
       },
       "not saved ("},
      {"unreadable preferences and cohort",
       [](const std::filesystem::path& folder) {
         // Progress itself is merely absent here, so it starts at level 1 and can still be saved
         // although the other two files cannot be read.
         std::filesystem::create_directory(folder / "prefs.json");
         std::filesystem::create_directory(folder / "abtests.json");
       },
       "saved: next level 1"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    engine::Services session;  // each launch is a session of its own
    const testing_support::TempFolder data;
    c.make(data.Path());
    engine::LogCapture log(true);
    testing::internal::CaptureStdout();
    EXPECT_EQ(app::Launch(HeadlessOn(data)), 0);
    const std::string printed = testing::internal::GetCapturedStdout();
    EXPECT_NE(printed.find("puffball (headless): level 1 with"), std::string::npos) << printed;
    EXPECT_NE(printed.find(c.line), std::string::npos) << printed;
    // The run goes on and exits with 0, but the trouble must still leave at least one error in the
    // log.
    EXPECT_GE(log.CountLevel(engine::LogLevel::Error), 1);
  }
}

// Splits at newlines without keeping them. A final newline adds no empty entry, so "a\nb\n" gives
// two lines and an empty text gives none, which lets the size be compared with the number of
// printed lines.
std::vector<std::string> SplitLines(const std::string& text) {
  std::vector<std::string> lines;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

// The console is for people: a headless autopilot run of three levels prints its level lines
// and its summary, and hardly anything else, while the whole log goes to the data folder.
TEST(Launcher, TheConsoleShowsTheRunsResultsAndTheDataFolderTheWholeLog) {
  // A level set in the developer's own environment would change what the console shows, so the
  // variable is taken out for this test.
  const testing_support::ScopedEnv env("PUFFBALL_LOG", nullptr);
  const testing_support::TempFolder data;
  app::LaunchOptions options;
  options.headless = true;
  options.autopilot = true;
  options.levels = 3;
  options.seed = 3;
  options.assetsDir = PUFFBALL_SOURCE_ASSETS;
  options.dataDir = data.Path().string();
  testing::internal::CaptureStdout();
  testing::internal::CaptureStderr();
  EXPECT_EQ(app::Launch(options), 0);
  const std::vector<std::string> out = SplitLines(testing::internal::GetCapturedStdout());
  const std::vector<std::string> err = SplitLines(testing::internal::GetCapturedStderr());
  // Three level lines and one summary make four. This is an ASSERT because the checks below index
  // up to out[3].
  ASSERT_EQ(out.size(), 4u) << testing::PrintToString(out);
  // A loss replays its level, so the numbers depend on the play; the lines' form does not.
  for (int i = 0; i < 3; ++i) EXPECT_EQ(out[i].rfind("level ", 0), 0u) << out[i];
  // Searching backwards from position 0 can match only at the very start, so this is a prefix
  // test.
  EXPECT_EQ(out[3].rfind("autopilot: ", 0), 0u) << out[3];
  EXPECT_LE(err.size(), 5u) << testing::PrintToString(err);
  const std::string log = testing_support::ReadText(data.Path() / "puffball.log");
  EXPECT_NE(log.find(" [I] Enter Game\n"), std::string::npos);
  EXPECT_NE(log.find(" [I] VICTORY\n"), std::string::npos);
  EXPECT_EQ(log.find(" [D] "), std::string::npos) << "debug lines only when asked for";
  EXPECT_EQ(engine::Log::ConsoleLevel(), engine::LogLevel::Warning) << "put back after the run";
}

// --log-level, else PUFFBALL_LOG, chooses what the console shows; debug lines reach the file
// when asked for.
TEST(Launcher, TheLogLevelComesFromTheOptionOrTheEnvironment) {
  // A row gives the option, the environment value and where lines must then appear. Error with
  // "debug" shows that the option wins outright: debug lines stay out of the file as well. "loud"
  // is no level, so the row expects the same as a run without either setting, plus a warning.
  struct Case {
    std::optional<engine::LogLevel> option;
    const char* env;
    bool infoOnConsole;
    bool debugOnConsole;
    bool debugInFile;
  };
  const Case cases[] = {
      {engine::LogLevel::Info, nullptr, true, false, false},
      {std::nullopt, "debug", true, true, true},
      {engine::LogLevel::Error, "debug", false, false, false},
      {std::nullopt, "loud", false, false, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.env ? c.env : "no PUFFBALL_LOG");
    const testing_support::ScopedEnv env("PUFFBALL_LOG", c.env);
    const testing_support::TempFolder data;
    app::LaunchOptions options;
    options.headless = true;
    options.frames = 30;
    options.logLevel = c.option;
    options.assetsDir = PUFFBALL_SOURCE_ASSETS;
    options.dataDir = data.Path().string();
    testing::internal::CaptureStdout();
    testing::internal::CaptureStderr();
    EXPECT_EQ(app::Launch(options), 0);
    testing::internal::GetCapturedStdout();
    const std::string err = testing::internal::GetCapturedStderr();
    const std::string log = testing_support::ReadText(data.Path() / "puffball.log");
    // No space is asked for before the tag, unlike in the file checks, so a console line may begin
    // with it.
    EXPECT_EQ(err.find("[I] Enter Game") != std::string::npos, c.infoOnConsole) << err;
    EXPECT_EQ(err.find("[D] ") != std::string::npos, c.debugOnConsole) << err;
    EXPECT_EQ(log.find(" [D] ") != std::string::npos, c.debugInFile);
    // Holds for all four rows: the console level never takes info lines away from the file, even
    // when it is Error.
    EXPECT_NE(log.find(" [I] Enter Game"), std::string::npos);
    // The null test comes first because a std::string cannot be built from a null pointer.
    if (c.env && std::string(c.env) == "loud") {
      EXPECT_NE(err.find("[W] PUFFBALL_LOG: 'loud' is not one of debug, info, warning, error"),
                std::string::npos)
          << err;
    }
  }
}

}  // namespace
