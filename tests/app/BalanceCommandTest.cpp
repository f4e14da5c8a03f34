/*
 * Tests the balance command from its arguments to the table it writes. Balance parses a command
 * line, launches it in this process with a chosen worker program and catches what it prints;
 * ReadCsv then splits the balance.csv left in the output folder. The BalanceFixture tests run on a
 * copy of the assets with two levels whose outcome is known beforehand, while the others use the
 * source assets, or only the parser and the ordering functions. Runs that play attempts need the
 * game's executable in the same folder as this program.
 */
#include "app/BalanceCommand.h"

#include <gtest/gtest.h>

#include <fmt/format.h>
#include <nlohmann/json.hpp>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "app/CommandLine.h"
#include "app/Launcher.h"
#include "engine/assets/AssetDatabase.h"
#include "engine/core/Log.h"
#include "engine/platform/App.h"
#include "tests/engine/platform/TempFolder.h"

namespace {

namespace fs = std::filesystem;

// The game's own executable, beside this test program: it plays the attempts.
std::string GameProgram() {
  // On Linux this link leads to the running program, so the result does not depend on the working
  // directory.
  return (fs::read_symlink("/proc/self/exe").parent_path() / "puffball").string();
}

// Splits at every comma and knows no quoting. An empty field in the middle of a line is kept as an
// empty string, but one at the very end is lost, because getline finds nothing left to read there.
std::vector<std::vector<std::string>> ReadCsv(const fs::path& file) {
  std::vector<std::vector<std::string>> rows;
  std::istringstream lines(testing_support::ReadText(file));
  for (std::string line; std::getline(lines, line);) {
    std::vector<std::string>& row = rows.emplace_back();
    std::istringstream fields(line);
    for (std::string field; std::getline(fields, field, ',');) row.push_back(field);
  }
  return rows;
}

// Runs `puffball balance ARGS --out FOLDER` in this process, its attempts in the game's own
// executable; the exit code, with what it printed in `printed` and `errors`.
int Balance(std::vector<std::string> args, const fs::path& out, std::string* printed = nullptr,
            std::string* errors = nullptr, const std::string& program = GameProgram()) {
  args.insert(args.begin(), "balance");
  args.insert(args.end(), {"--out", out.string()});
  app::ParseResult parsed = app::ParseCommandLine(args);
  // Only an EXPECT, as gtest's ASSERT macros cannot be used in a function that returns a value;
  // after a parse failure the launch still runs.
  EXPECT_FALSE(parsed.exitCode) << parsed.message;
  parsed.options.balance.workerProgram = program;
  testing::internal::CaptureStdout();
  testing::internal::CaptureStderr();
  const int code = app::Launch(parsed.options);
  // Both captures are ended whether or not the caller wants the text, since gtest allows one
  // capture of a stream at a time and the next call starts new ones.
  const std::string out1 = testing::internal::GetCapturedStdout();
  const std::string err1 = testing::internal::GetCapturedStderr();
  if (printed) *printed = out1;
  if (errors) *errors = err1;
  // Whatever --assets named for the run, the rest of the test finds the source assets as the
  // shared root.
  engine::AssetDatabase::SetSharedRoot(PUFFBALL_SOURCE_ASSETS);
  return code;
}

// The shipped content with two levels of the fixture's sections: one nobody can lose
// (BalanceCalm: a short walk and no enemy) and one nobody can win (BalanceDoomed: an enemy
// starts behind the rig, out of the view, and walks into it while the rig waits for the way
// to clear).
class BalanceFixture : public testing::Test {
 protected:
  // The copy is made once and shared by the whole suite, so no test may change it.
  static void SetUpTestSuite() {
    content = new testing_support::TempFolder;
    const fs::path root = content->Path() / "assets";
    fs::copy(PUFFBALL_SOURCE_ASSETS, root, fs::copy_options::recursive);
    // Laid over the copied assets; without overwrite_existing, the copy would fail on a file that
    // is already there.
    fs::copy(PUFFBALL_TEST_FIXTURES "/app/balance", root,
             fs::copy_options::recursive | fs::copy_options::overwrite_existing);
    const fs::path tuning = root / "tuning/Core.asset.json";
    nlohmann::ordered_json def = nlohmann::ordered_json::parse(testing_support::ReadText(tuning));
    // With these two keys gone and one forced section a level, the sections listed below are all
    // that the definition names.
    def.erase("initialSection");
    def.erase("finalSection");
    // The order matters: each entry covers one level, so level 1 is BalanceCalm and level 2
    // BalanceDoomed, as the expected rows assume.
    def["levels"] = nlohmann::ordered_json::array();
    for (const char* section : {"BalanceCalm", "BalanceDoomed"})
      def["levels"].push_back(
          {{"levelCount", 1},
           {"sectionCount", 1},
           {"forcedSections",
            {{{"asset", std::string("templates/sections/") + section + ".template.json"}}}}});
    testing_support::WriteText(tuning, def.dump(2));
  }
  static void TearDownTestSuite() {
    delete content;
    content = nullptr;
  }
  static std::string Assets() { return (content->Path() / "assets").string(); }

  static testing_support::TempFolder* content;
  testing_support::TempFolder out;
  engine::LogCapture quiet{true};
};

testing_support::TempFolder* BalanceFixture::content = nullptr;

TEST_F(BalanceFixture, ALevelNobodyLosesAndOneNobodyWins) {
  std::string printed;
  ASSERT_EQ(
      Balance({"--levels", "1-2", "--seeds", "2", "--skill", "novice,expert", "--assets", Assets()},
              out.Path(), &printed),
      0)
      << printed;
  const auto rows = ReadCsv(out.Path() / "balance.csv");
  // Two levels, two seeds and two skills make 8 attempts, gathered into one row for each level and
  // skill: 4 rows and the heading.
  ASSERT_EQ(rows.size(), 5u);
  EXPECT_EQ(rows[0],
            (std::vector<std::string>{"level", "skill", "attempts", "wins", "win rate (%)",
                                      "mean level time (s)", "mean kills", "killed by Enemy",
                                      "frame limit", "crashed", "timed out"}));
  struct Row {
    const char* level;
    const char* skill;
    const char* wins;
    const char* rate;
    const char* killed;
  };
  const Row expected[] = {{"1", "novice", "2", "100.0", "0"},
                          {"1", "expert", "2", "100.0", "0"},
                          {"2", "novice", "0", "0.0", "2"},
                          {"2", "expert", "0", "0.0", "2"}};
  for (std::size_t i = 0; i < 4; ++i) {
    SCOPED_TRACE(i);
    const auto& row = rows[i + 1];
    // Must stop the test on a mismatch, because the fields below are read by index.
    ASSERT_EQ(row.size(), rows[0].size());
    EXPECT_EQ(row[0], expected[i].level);
    EXPECT_EQ(row[1], expected[i].skill);
    EXPECT_EQ(row[2], "2");
    EXPECT_EQ(row[3], expected[i].wins);
    EXPECT_EQ(row[4], expected[i].rate);
    EXPECT_GT(std::stod(row[5]), 0.0);
    EXPECT_EQ(row[6], "0.00");  // nobody is killed on either level
    EXPECT_EQ(row[7], expected[i].killed);
    // Frame limit, crashed and timed out all stay at zero, so the losses on level 2 are real
    // defeats and not attempts that broke off.
    EXPECT_EQ((std::vector<std::string>(row.begin() + 8, row.end())),
              (std::vector<std::string>{"0", "0", "0"}));
  }
  EXPECT_TRUE(fs::is_regular_file(out.Path() / "balance.png"));
  EXPECT_NE(printed.find("balance: 8 attempts in "), std::string::npos) << printed;
  // Each skill wins both its attempts on level 1 and neither on level 2, so 2 of 4.
  EXPECT_NE(printed.find("novice 50.0 %, expert 50.0 %"), std::string::npos) << printed;
}

TEST_F(BalanceFixture, AWorkerThatDiesIsReportedAndTheCommandFails) {
  std::string errors;
  EXPECT_EQ(Balance({"--levels", "1", "--seeds", "2", "--skill", "casual", "--assets", Assets()},
                    out.Path(), nullptr, &errors, "/bin/false"),
            1);
  EXPECT_NE(errors.find("puffball: 2 attempts crashed and 0 timed out"), std::string::npos)
      << errors;
  const auto rows = ReadCsv(out.Path() / "balance.csv");
  ASSERT_EQ(rows.size(), 2u);
  // One field fewer than in the table above: nobody was killed, so there is no killer column, and
  // the last three are frame limit, crashed and timed out. Crashed attempts still count as
  // attempts, which gives a win rate of 0.0, but the two means have nothing to average and stay
  // empty.
  EXPECT_EQ(rows[1],
            (std::vector<std::string>{"1", "casual", "2", "0", "0.0", "", "", "0", "2", "0"}));
}

// Whichever worker plays an attempt, and whatever it played before, the table is the same.
TEST(BalanceCommand, TheSameSeedsGiveTheSameTable) {
  engine::LogCapture quiet(true);
  std::vector<std::string> tables;
  for (const char* jobs : {"4", "1"}) {
    // A folder for each run, so the second table cannot be a leftover of the first.
    const testing_support::TempFolder out;
    ASSERT_EQ(Balance({"--levels", "1-2", "--seeds", "2", "--skill", "novice", "--jobs", jobs,
                       "--assets", PUFFBALL_SOURCE_ASSETS},
                      out.Path()),
              0);
    tables.push_back(testing_support::ReadText(out.Path() / "balance.csv"));
  }
  EXPECT_EQ(tables[0], tables[1]);
  // The heading and one row for each of the two levels; this also rules out two tables that are
  // equal because both are empty.
  EXPECT_EQ(std::count(tables[0].begin(), tables[0].end(), '\n'), 3) << tables[0];
}

// The workers get the long late levels first, every attempt once, a level's attempts in the
// table's order.
TEST(BalanceCommand, LaterLevelsArePlayedFirst) {
  app::BalanceOptions options;
  options.firstLevel = 2;
  options.lastLevel = 4;
  options.seeds = 2;
  options.skills = {"novice", "expert"};
  const std::vector<app::BalanceAttempt> attempts = app::BalanceAttempts(options);
  const std::vector<std::size_t> order = app::BalancePlayOrder(attempts);
  std::vector<std::string> played;
  // The order holds positions in the attempts list, and at() throws on one that is out of range.
  // Level indexes start at 0, hence the added 1.
  for (std::size_t index : order)
    played.push_back(fmt::format("{} {} {}", attempts.at(index).levelIndex + 1,
                                 attempts.at(index).skill, attempts.at(index).seed));
  // Only the levels run backwards. Within a level, skills and seeds keep their order, so simply
  // reversing the list would not pass.
  EXPECT_EQ(played,
            (std::vector<std::string>{"4 novice 1", "4 novice 2", "4 expert 1", "4 expert 2",
                                      "3 novice 1", "3 novice 2", "3 expert 1", "3 expert 2",
                                      "2 novice 1", "2 novice 2", "2 expert 1", "2 expert 2"}));
}

TEST(BalanceCommand, BadInputSaysWhatIsWrongAndExitsWith2) {
  struct Case {
    std::vector<std::string> args;
    std::string line;
  };
  // An empty name between two commas counts as an unknown skill and is not skipped over.
  const Case cases[] = {
      {{"--levels", "5-2"}, "puffball: --levels: 5-2 ends before it starts"},
      {{"--levels", "abc"}, "puffball: --levels: 'abc' is not a range of levels such as 1-30"},
      {{"--levels", "1-"}, "puffball: --levels: '1-' is not a range of levels such as 1-30"},
      {{"--levels", "0-3"}, "puffball: --levels: levels are numbered 1 to 1000000"},
      {{"--levels", "1-3", "--skill", "pro"},
       "puffball: --skill: 'pro' is not one of novice, casual, expert"},
      {{"--levels", "1-3", "--skill", "novice,,expert"},
       "puffball: --skill: '' is not one of novice, casual, expert"},
      {{"--levels", "1-3", "--seeds", "0"}, "puffball: --seeds must be 1 or more"},
      {{"--levels", "1-3", "--jobs", "0"}, "puffball: --jobs must be 1 to 1024"},
      {{"--seeds", "3"}, "puffball: --levels is required"},
  };
  for (const Case& c : cases) {
    std::vector<std::string> args = c.args;
    args.insert(args.begin(), "balance");
    SCOPED_TRACE(args[1] + " " + (args.size() > 2 ? args[2] : ""));
    const app::ParseResult result = app::ParseCommandLine(args);
    ASSERT_EQ(result.exitCode, 2);
    EXPECT_TRUE(result.messageIsError);
    // Compares the first line alone, since the usage text follows it. If there were no line break,
    // find would give npos and substr the whole message.
    EXPECT_EQ(result.message.substr(0, result.message.find('\n')), c.line);
    EXPECT_NE(result.message.find("Usage: puffball balance"), std::string::npos);
  }
  // A skill named twice is kept once, at its first place: expert,novice,expert becomes expert,
  // novice.
  const app::ParseResult good = app::ParseCommandLine(
      {"balance", "--levels", "3-30", "--seeds", "4", "--skill", "expert,novice,expert"});
  ASSERT_FALSE(good.exitCode) << good.message;
  EXPECT_EQ(good.options.mode, app::LaunchOptions::Mode::Balance);
  EXPECT_EQ(good.options.balance.firstLevel, 3);
  EXPECT_EQ(good.options.balance.lastLevel, 30);
  EXPECT_EQ(good.options.balance.seeds, 4);
  EXPECT_EQ(good.options.balance.skills, (std::vector<std::string>{"expert", "novice"}));
}

TEST(BalanceCommand, AFolderThatCannotBeWrittenExitsWith2) {
  const testing_support::TempFolder folder;
  // A plain file stands where a parent folder is needed. That stops every user, root included,
  // which a folder without write permission would not.
  testing_support::WriteText(folder.Path() / "file", "");
  std::string errors;
  EXPECT_EQ(Balance({"--levels", "1", "--assets", PUFFBALL_SOURCE_ASSETS},
                    folder.Path() / "file" / "report", nullptr, &errors),
            2);
  // The whole error stream is compared, so the command may print this one line and nothing else
  // there.
  EXPECT_EQ(errors, "puffball: --out: cannot make the folder '" +
                        (folder.Path() / "file" / "report").string() + "': Not a directory\n");
}

}  // namespace
