#include "game/progress/SavedData.h"

#include <gtest/gtest.h>

#include <string>

#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/core/SceneObject.h"
#include "engine/platform/App.h"
#include "game/progress/SavedDataController.h"
#include "game/progress/SavedDataTU.h"
#include "game/progress/SavedDataTUList.h"
#include "tests/engine/platform/TempFolder.h"

namespace {

using engine::LogLevel;
using testing_support::ReadText;
using testing_support::WriteText;

constexpr const char* kFirstStart =
    R"({"inventory":{"keys":[],"values":[]},"vibrationEnabled":true,"audioEnabled":true})";

class SavedDataTest : public ::testing::Test {
 protected:
  SavedDataTest() { engine::App::SetDataFolder(temp.Path()); }

  SavedDataController& Controller() {
    auto* controller = engine::SceneObject::Create("Saved")->Add<SavedDataController>();
    controller->SetDataPath("progress.json");
    return *controller;
  }
  std::filesystem::path File() const { return temp.Path() / "progress.json"; }

  engine::App::Scope app;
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
  inventory.SetCount(SavedDataTUType::BEST_SCORE_DEFAULT, 9000000000);
  inventory.AddReward(SavedDataTUType::LEVEL_IDX, 1);
  controller.SavedData().audioEnabled = false;
  controller.SaveData();
  EXPECT_EQ(ReadText(File()),
            R"({"inventory":{"keys":[{"type":11,"id":""},{"type":0,"id":""},{"type":10,"id":""}],)"
            R"("values":[2,25,9000000000]},"vibrationEnabled":true,"audioEnabled":false})");
}

TEST_F(SavedDataTest, StaticKindsEqualTheKindsReadBack) {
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
  rewards.content = {byCategory, byType, byCategory};
  SavedDataInventory inventory;
  inventory.AddRewards(rewards);
  EXPECT_EQ(inventory.GetCount(SavedDataTUType::CURRENCY), 8);
  EXPECT_EQ(inventory.GetCount(SavedDataTUType::LEVEL_IDX), 2);
}

TEST_F(SavedDataTest, DamagedFilesGiveInitialDataAndAreKeptAside) {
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
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    std::filesystem::remove(temp.Path() / "progress.json.broken");
    WriteText(File(), c.text);
    log.Clear();
    SavedDataController& controller = Controller();
    EXPECT_EQ(controller.SavedData().inventory.Count(), 0);
    EXPECT_TRUE(controller.SavedData().audioEnabled);
    EXPECT_EQ(ReadText(File()), kFirstStart);
    EXPECT_EQ(ReadText(temp.Path() / "progress.json.broken"), c.text);
    EXPECT_EQ(log.CountLevel(LogLevel::Error), 1);
    EXPECT_TRUE(log.HasContaining(LogLevel::Error, "kept as"));
  }
}

}  // namespace
