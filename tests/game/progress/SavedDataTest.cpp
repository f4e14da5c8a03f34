/*
 * Checks what the progress controller reads from and writes to progress.json, including when the
 * file is damaged, cannot be read or must not be touched. Each test has a temporary data folder,
 * puts a file there if it needs one, creates a controller and looks at its data. The file's text,
 * the copies kept aside and the captured log then show what the controller did. A further
 * controller in the same test acts as a new start on the same folder.
 */
#include "game/progress/SavedData.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/core/SceneObject.h"
#include "engine/platform/App.h"
#include "engine/platform/DataFiles.h"
#include "game/progress/SavedDataController.h"
#include "game/progress/SavedDataTU.h"
#include "game/progress/SavedDataTUList.h"
#include "game/progress/SavedDataTUType.h"
#include "tests/engine/platform/TempFolder.h"

namespace {

using engine::LogLevel;
using testing_support::ReadText;
using testing_support::WriteText;

// Compared character by character, so the order of the members and the lack of spaces are part of
// what is checked.
constexpr const char* kFirstStart =
    R"({"inventory":{"keys":[],"values":[]},"vibrationEnabled":true,"audioEnabled":true})";

class SavedDataTest : public ::testing::Test {
 protected:
  SavedDataTest() { engine::App::SetDataFolder(temp.Path()); }

  // Each call adds a new controller on the same file. The path is set before the data is first
  // asked for, so that loading uses the test's file.
  SavedDataController& Controller() {
    auto* controller = engine::SceneObject::Create("Saved")->Add<SavedDataController>();
    controller->SetDataPath("progress.json");
    return *controller;
  }
  std::filesystem::path File() const { return temp.Path() / "progress.json"; }
  // The order of these members matters: they are destroyed in reverse, so the runtime goes first,
  // while the log capture and the folder still exist.
  testing_support::TempFolder temp;
  engine::LogCapture log{true};
  engine::Runtime runtime;
};

TEST_F(SavedDataTest, FirstStartWritesTheInitialText) {
  SavedDataController& controller = Controller();
  const SavedData& data = controller.SavedData();
  EXPECT_TRUE(data.vibrationEnabled);
  EXPECT_TRUE(data.audioEnabled);
  EXPECT_EQ(data.inventory.Count(), 0);
  // Nothing here calls SaveData: a start that finds no file writes the initial text by itself.
  EXPECT_EQ(ReadText(File()), kFirstStart);
}

TEST_F(SavedDataTest, CountsAreWrittenInTheOrderTheirKindsWereFirstAdded) {
  SavedDataController& controller = Controller();
  SavedDataInventory& inventory = controller.SavedData().inventory;
  inventory.AddReward(SavedDataTUType::LEVEL_IDX, 1);
  controller.SaveData();
  EXPECT_EQ(ReadText(File()), R"({"inventory":{"keys":[{"type":11,"id":""}],"values":[1]},)"
                              R"("vibrationEnabled":true,"audioEnabled":true})");

  inventory.AddReward(SavedDataTUType::CURRENCY, 25);
  // Too large for 32 bits, so the count has to stay 64 bits wide on its way into the file.
  inventory.SetCount(SavedDataTUType::BEST_SCORE_DEFAULT, 9000000000);
  // Adds to the entry made first and leaves it in its place: 1 + 1 = 2 is still the first of the
  // values.
  inventory.AddReward(SavedDataTUType::LEVEL_IDX, 1);
  controller.SavedData().audioEnabled = false;
  controller.SaveData();
  EXPECT_EQ(ReadText(File()),
            R"({"inventory":{"keys":[{"type":11,"id":""},{"type":0,"id":""},{"type":10,"id":""}],)"
            R"("values":[2,25,9000000000]},"vibrationEnabled":true,"audioEnabled":false})");
}

TEST_F(SavedDataTest, StaticKindsEqualTheKindsReadBack) {
  // The two lists are matched by position: type 0 comes first among the keys and so has the first
  // count, 7.
  WriteText(
      File(),
      R"({"inventory":{"keys":[{"type":0,"id":""},{"type":10,"id":""},{"type":11,"id":""},)"
      R"({"type":2,"id":""}],"values":[7,12,3,1]},"vibrationEnabled":false,"audioEnabled":true})");
  SavedDataController& controller = Controller();
  const SavedData& data = controller.SavedData();
  EXPECT_EQ(data.inventory.GetCount(SavedDataTUType::CURRENCY), 7);
  EXPECT_EQ(data.inventory.GetCount(SavedDataTUType::BEST_SCORE_DEFAULT), 12);
  EXPECT_EQ(data.inventory.GetCount(SavedDataTUType::LEVEL_IDX), 3);
  EXPECT_EQ(data.inventory.GetCount(SavedDataTUType::NO_AD), 1);
  EXPECT_FALSE(data.vibrationEnabled);
  for (const auto& [kind, count] : data.inventory) EXPECT_EQ(kind.id, "");
  EXPECT_EQ(log.CountLevel(LogLevel::Error), 0);
}

TEST_F(SavedDataTest, UnitsBuildTheirKinds) {
  const SavedDataTU byCategory(SavedDataTUCategory::CURRENCY, "", 4);
  const SavedDataTU byType(SavedDataTUType::LEVEL_IDX, 2);
  SavedDataTUList rewards;
  // The same unit is listed twice on purpose: its counts add up to 4 + 4 = 8 instead of replacing
  // each other.
  rewards.content = {byCategory, byType, byCategory};
  SavedDataInventory inventory;
  inventory.AddRewards(rewards);
  EXPECT_EQ(inventory.GetCount(SavedDataTUType::CURRENCY), 8);
  EXPECT_EQ(inventory.GetCount(SavedDataTUType::LEVEL_IDX), 2);
}

TEST_F(SavedDataTest, DamagedFilesGiveInitialDataAndAreKeptAside) {
  // The count out of range, 9223372036854775808, is one above the largest signed 64-bit value. In
  // the last case the padding alone is as long as the size limit, so the text around it takes the
  // file over.
  const struct {
    const char* what;
    std::string text;
  } cases[] = {
      {"empty", ""},
      {"truncated", R"({"inventory":{"keys":[{"type":11,"id":""}],"val)"},
      {"not JSON", "level=4"},
      {"wrong shape", R"([1,2,3])"},
      {"wrong member kind", R"({"inventory":{"keys":"none","values":[]},"audioEnabled":true})"},
      {"mismatched lists", R"({"inventory":{"keys":[{"type":0,"id":""}],"values":[]}})"},
      {"repeated kind", R"({"inventory":{"keys":[{"type":0,"id":""},{"type":0,"id":""}],)"
                        R"("values":[1,2]}})"},
      {"count out of range", R"({"inventory":{"keys":[{"type":0,"id":""}],)"
                             R"("values":[9223372036854775808]}})"},
      {"not UTF-8", "{\"inventory\":{\"keys\":[{\"type\":0,\"id\":\"\xff\xfe\"}],\"values\":[1]}}"},
      // Valid JSON of the wrong shape: read as an empty inventory, the next save would write
      // it over the player's level 6 and 82 coins.
      {"empty object", "{}"},
      {"another object", R"({"a":1})"},
      {"member name with a flipped bit",
       R"({"ioventory":{"keys":[{"type":11,"id":""},{"type":0,"id":""}],"values":[5,82]}})"},
      {"empty inventory object", R"({"inventory":{},"vibrationEnabled":true})"},
      {"inventory without counts", R"({"inventory":{"keys":[]}})"},
      {"kind without its category", R"({"inventory":{"keys":[{"id":""}],"values":[5]}})"},
      {"kind without its id", R"({"inventory":{"keys":[{"type":11}],"values":[5]}})"},
      {"null inventory", R"({"inventory":null})"},
      {"huge count", R"({"inventory":{"keys":[{"type":0,"id":""}],"values":[1e400]}})"},
      {"deep nesting",
       "{\"inventory\":" + std::string(100000, '[') + std::string(100000, ']') + "}"},
      {"too large", R"({"inventory":{"keys":[],"values":[]},"pad":")" +
                        std::string(engine::DataFiles::kMaxFileBytes, ' ') + R"("})"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    // Removes the copy kept by the case before, so that this case's copy gets the plain .broken
    // name checked below.
    std::filesystem::remove(temp.Path() / "progress.json.broken");
    WriteText(File(), c.text);
    log.Clear();
    SavedDataController& controller = Controller();
    EXPECT_EQ(controller.SavedData().inventory.Count(), 0);
    EXPECT_TRUE(controller.SavedData().audioEnabled);
    // The player starts over with a fresh file, while the damaged text is kept unchanged under the
    // other name.
    EXPECT_EQ(ReadText(File()), kFirstStart);
    EXPECT_EQ(ReadText(temp.Path() / "progress.json.broken"), c.text);
    // Exactly one error: the damage is reported once, and writing the fresh file adds none.
    EXPECT_EQ(log.CountLevel(LogLevel::Error), 1);
    EXPECT_TRUE(log.HasContaining(LogLevel::Error, "kept as"));
  }
}

// A level 6 player with 82 coins, in the forms the file may take without being damaged.
TEST_F(SavedDataTest, TheFormatsOwnFormsStillLoad) {
  // The level index counts from 0, so an index of 5 is level 6.
  const std::string counts =
      R"("inventory":{"keys":[{"type":11,"id":""},{"type":0,"id":""}],"values":[5,82]})";
  // The switches may be missing, and unknown members or categories may be present. A missing
  // inventory, or one without its lists, is damage, as the test above shows.
  const struct {
    const char* what;
    std::string text;
  } cases[] = {
      {"as written", "{" + counts + R"(,"vibrationEnabled":true,"audioEnabled":true})"},
      {"extra members", "{" + counts + R"(,"skin":3,"vibrationEnabled":true,"future":{"a":[]}})"},
      {"missing switches", "{" + counts + "}"},
      {"unknown category",
       R"({"inventory":{"keys":[{"type":11,"id":""},{"type":0,"id":""},{"type":99,"id":"x"}],)"
       R"("values":[5,82,1]}})"},
      {"byte-order mark", "\xEF\xBB\xBF{" + counts + "}"},
      {"pretty printed",
       "{\n  \"inventory\": {\n    \"keys\": [\n      {\"type\": 11, \"id\": \"\"},\n"
       "      {\"type\": 0, \"id\": \"\"}\n    ],\n    \"values\": [5, 82]\n  },\n"
       "  \"audioEnabled\": false\n}\n"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    WriteText(File(), c.text);
    log.Clear();
    SavedDataController& controller = Controller();
    EXPECT_EQ(controller.SavedData().inventory.GetCount(SavedDataTUType::LEVEL_IDX), 5);
    EXPECT_EQ(controller.SavedData().inventory.GetCount(SavedDataTUType::CURRENCY), 82);
    EXPECT_EQ(log.CountLevel(LogLevel::Error), 0);
    EXPECT_EQ(ReadText(File()), c.text) << "a load alone writes nothing";
    EXPECT_FALSE(std::filesystem::exists(temp.Path() / "progress.json.broken"));
  }
}

TEST_F(SavedDataTest, AFileThatCannotBeReadIsLeftInPlaceAndNeverSavedOver) {
  const struct {
    const char* what;
    // A plain function pointer is enough because the lambdas below capture nothing.
    void (*make)(const std::filesystem::path& file);
    const char* reason;
  } cases[] = {
      {"a folder in its place",
       [](const std::filesystem::path& file) { std::filesystem::create_directory(file); },
       "it is a folder"},
      // Every read of this file fails with EIO, as a failing disk's do.
      {"a read error",
       [](const std::filesystem::path& file) {
         // The link leads to the process's own memory, where a read from the start hits address 0,
         // which is not mapped. This relies on Linux's /proc.
         std::filesystem::create_symlink("/proc/self/mem", file);
       },
       "Input/output error"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    // Clears what the case before left. For a link this removes the link itself and not what it
    // points to.
    std::filesystem::remove_all(File());
    c.make(File());
    log.Clear();
    SavedDataController& controller = Controller();
    std::vector<std::string> failures;
    // Added before the first look at the data, so that the failed save of the first start is
    // counted as well as the one asked for below.
    controller.onSaveFailed.Add([&failures](const std::string& why) { failures.push_back(why); });
    EXPECT_EQ(controller.SavedData().inventory.Count(), 0) << "the initial data";
    EXPECT_TRUE(log.Has(LogLevel::Error, "Cannot read " + File().string() + ": " + c.reason +
                                             "; it is left as it is and not saved over"));
    // Drops the error about reading, so that the one counted next belongs to the save.
    log.Clear();
    controller.SavedData().inventory.AddReward(SavedDataTUType::CURRENCY, 3);
    controller.SaveData();
    EXPECT_EQ(log.CountLevel(LogLevel::Error), 1);
    EXPECT_TRUE(log.HasContaining(LogLevel::Error, "Not saving " + File().string()));
    EXPECT_EQ(controller.LastSave().status, Varn::LumoToolkit::Persistence::SaveStatus::Failed);
    EXPECT_EQ(failures.size(), 2u) << "the first start's save and this one";
    // symlink_status looks at the link itself without following it; a regular file here would mean
    // that a save had replaced what was there.
    EXPECT_FALSE(std::filesystem::is_regular_file(std::filesystem::symlink_status(File())));
    EXPECT_FALSE(std::filesystem::exists(temp.Path() / "progress.json.broken"));
  }
  // A later start that can read the file plays from it and saves again.
  std::filesystem::remove(File());
  // The link has to be gone by now, since writing through it would go to its target instead of
  // making a new file.
  WriteText(File(), kFirstStart);
  // The refusal to save belongs to the controller that failed to read, so a new one, standing for
  // the later start, can save.
  SavedDataController& later = Controller();
  later.SavedData().inventory.AddReward(SavedDataTUType::CURRENCY, 4);
  later.SaveData();
  EXPECT_TRUE(later.LastSave().Saved());
  EXPECT_NE(ReadText(File()).find("\"values\":[4]"), std::string::npos);
}

TEST_F(SavedDataTest, ADamagedFileThatCannotBeKeptAsideIsNeverSavedOver) {
  // The names for kept copies are all taken, so keeping one more means dropping the oldest. That
  // one is a folder with something in it, which a plain remove refuses.
  WriteText(temp.Path() / "progress.json.broken", "older");
  WriteText(temp.Path() / "progress.json.broken.1", "oldest kept");
  // The slot of the copy to drop holds a folder that is not empty: no room can be made.
  std::filesystem::create_directories(temp.Path() / "progress.json.broken.2/inside");
  // An empty object is valid JSON but counts as damaged, as in the table of damaged files.
  WriteText(File(), "{}");
  SavedDataController& controller = Controller();
  EXPECT_EQ(controller.SavedData().inventory.Count(), 0);
  EXPECT_TRUE(log.HasContaining(LogLevel::Error, "could not be kept aside"));
  // With no copy kept aside, this file is the last trace of the player's progress, so the save
  // must leave it alone.
  controller.SaveData();
  EXPECT_EQ(ReadText(File()), "{}");
  // The older copy keeps its name too: the failed attempt has not moved or replaced it.
  EXPECT_EQ(ReadText(temp.Path() / "progress.json.broken"), "older");
}

TEST_F(SavedDataTest, PlayingWithoutSavingReadsButLeavesTheFolderAlone) {
  // Set before the first controller loads, because a first start would otherwise write the initial
  // text at once.
  engine::App::SetDataFolderWritable(false);
  // Looks like the temporary file of a save. A load that may write clears such leftovers away, but
  // here it may belong to a game that is still running and has to survive both loads below.
  WriteText(temp.Path() / ".progress.json.a1B2c3", "another game's save in progress");
  SavedDataController& fresh = Controller();
  EXPECT_EQ(fresh.SavedData().inventory.Count(), 0);
  fresh.SaveData();
  // A status of its own, apart from Failed: not writing is what was asked for here.
  EXPECT_EQ(fresh.LastSave().status, Varn::LumoToolkit::Persistence::SaveStatus::NotSaving);
  EXPECT_FALSE(std::filesystem::exists(File()));

  // Damage is still reported in this mode, but the file is not renamed, since moving it aside
  // would change the folder too.
  WriteText(File(), "damaged");
  log.Clear();
  SavedDataController& damaged = Controller();
  EXPECT_EQ(damaged.SavedData().inventory.Count(), 0);
  EXPECT_EQ(log.CountLevel(LogLevel::Error), 1);
  EXPECT_TRUE(log.HasContaining(LogLevel::Error, "left as it is while playing without saving"));
  EXPECT_EQ(ReadText(File()), "damaged");
  EXPECT_TRUE(std::filesystem::exists(temp.Path() / ".progress.json.a1B2c3"));
  EXPECT_FALSE(std::filesystem::exists(temp.Path() / "progress.json.broken"));
}

}  // namespace
