/*
 * Runs the game's real scene on a temporary data folder and checks when the player is told that
 * progress is not saved, under which text key and for how long. Each test spoils saving in its own
 * way, then looks at the notice after Load() and after direct SaveData() calls. A fault that the
 * scene must meet at its start has to be in place before Load(), because that already runs the
 * first frames.
 */
#include "game/ui/UISavingNotice.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "engine/assets/AssetDatabase.h"
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/platform/App.h"
#include "game/progress/SavedDataController.h"
#include "tests/engine/platform/TempFolder.h"
#include "toolkit/localization/LocalizedText.h"

namespace {

// The game's own scene, where the notice sits on a canvas of its own above the screens.
class UISavingNoticeTest : public ::testing::Test {
 protected:
  UISavingNoticeTest() : runtime(engine::RuntimeOptions{kFrame}), db(PUFFBALL_SOURCE_ASSETS) {
    engine::App::SetDataFolder(data.Path());
  }

  // The ASSERTs return from Load() alone: after a failed load the calling test still goes on, with
  // notice possibly null.
  void Load() {
    db.LoadScene("scenes/Game.scene.json", runtime.GetScene());
    ASSERT_FALSE(db.HasProblems()) << engine::FormatProblems(db.Problems());
    runtime.RunFrames(2);
    notice = runtime.GetScene().FindFirst<UISavingNotice>();
    ASSERT_NE(notice, nullptr);
    saved = runtime.GetScene().FindFirst<SavedDataController>();
  }
  const std::string& Key() const { return notice->label->key; }
  // The cast drops a part frame and the added frame makes up for it, so at least the asked time
  // passes: 10 s at 0.25 s a frame gives 41 frames, or 10.25 s.
  void RunSeconds(double seconds) { runtime.RunFrames(static_cast<int>(seconds / kFrame) + 1); }

  static constexpr double kFrame = 0.25;
  testing_support::TempFolder data;
  engine::LogCapture log{true};
  engine::Runtime runtime;
  engine::AssetDatabase db;
  UISavingNotice* notice = nullptr;
  SavedDataController* saved = nullptr;
};

TEST_F(UISavingNoticeTest, AFailedSaveShowsTheNoticeOnceForAFewSeconds) {
  Load();
  EXPECT_FALSE(notice->Showing());
  log.Clear();
  // A folder that is not empty in the file's place: the save's rename fails.
  std::filesystem::remove(data.Path() / "progress.json");
  std::filesystem::create_directories(data.Path() / "progress.json/inside");
  saved->SaveData();
  ASSERT_TRUE(notice->Showing());
  EXPECT_EQ(Key(), "notice.notsaved");
  RunSeconds(notice->failedSeconds);
  EXPECT_FALSE(notice->Showing());
  saved->SaveData();
  EXPECT_FALSE(notice->Showing()) << "once a run: the log tells the rest";
  // The log was cleared after loading, so these are one error for each failed save, including the
  // one that showed no notice.
  EXPECT_EQ(log.CountLevel(engine::LogLevel::Error), 2);
}

TEST_F(UISavingNoticeTest, AFileThatCannotBeReadIsToldAtTheStart) {
  std::filesystem::create_directory(data.Path() / "progress.json");
  Load();
  EXPECT_TRUE(notice->Showing());
  EXPECT_EQ(Key(), "notice.notsaved");
}

TEST_F(UISavingNoticeTest, PlayingWithoutSavingIsToldForTheWholeRun) {
  engine::App::SetDataFolderWritable(false);
  Load();
  ASSERT_TRUE(notice->Showing());
  EXPECT_EQ(Key(), "notice.nosave");
  saved->SaveData();
  RunSeconds(10);
  EXPECT_TRUE(notice->Showing());
  EXPECT_EQ(Key(), "notice.nosave");
  EXPECT_TRUE(std::filesystem::is_empty(data.Path()));
}

}  // namespace
