/*
 * Checks that a rating request opens the link configured for the running platform, and that
 * failures are logged. A scene fixture supplies the manager, App supplies the platform, and a
 * recording opener collects links instead of opening them. The tests switch the platform, ask for
 * a rating and compare the opener's list and the log.
 */
#include "toolkit/utils/RatingManager.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/assets/AssetDatabase.h"
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/platform/App.h"
#include "engine/platform/RecordingLinkOpener.h"

namespace toolkit_tests {
namespace {

using engine::LogLevel;
using engine::Platform;
using Varn::LumoToolkit::RatingManager;

constexpr std::string_view kNoConf = "OpenRating called but no conf defined for current platform.";

class RatingManagerTest : public ::testing::Test {
 protected:
  // The opener is shared with App, so the test can read what the manager passed on.
  RatingManagerTest() { engine::App::SetLinkOpener(opener); }

  void LoadScene() {
    db.LoadScene("scenes/Rating.scene.json", runtime.GetScene());
    // A failed assertion here leaves only this helper, and the calling test carries on.
    ASSERT_FALSE(db.HasProblems());
  }

  engine::LogCapture log{true};
  std::shared_ptr<engine::RecordingLinkOpener> opener =
      std::make_shared<engine::RecordingLinkOpener>();
  engine::Runtime runtime;
  engine::AssetDatabase db{PUFFBALL_TEST_FIXTURES "/toolkit/rating"};
};

TEST_F(RatingManagerTest, OpensTheFirstLinkOfTheRunningPlatform) {
  LoadScene();
  struct Case {
    Platform platform;
    bool opened;
    std::string url;  // the link handed on; empty: none
  };
  for (const Case& c :
       std::vector<Case>{{Platform::Linux, true, "https://puffball.example.com/rate"},
                         {Platform::Android, true, "market://details?id=com.varn.puffball"},
                         {Platform::Ios, true,
                          "itms-apps://apps.example.com/app/puffball/id100?action=write-review"},
                         {Platform::Windows, false, ""},
                         {Platform::MacOs, false, ""}}) {
    SCOPED_TRACE(static_cast<int>(c.platform));
    engine::App::SetPlatform(c.platform);
    // Links and log entries pile up over the loop, so both are emptied before each platform.
    opener->opened.clear();
    log.Clear();
    EXPECT_EQ(RatingManager::Instance()->OpenRating(), c.opened);
    // The whole list is compared, so a second link opened by the same request would also fail.
    EXPECT_EQ(opener->opened,
              c.url.empty() ? std::vector<std::string>{} : std::vector<std::string>{c.url});
    EXPECT_EQ(log.CountLevel(LogLevel::Error), c.opened ? 0 : 1);
  }
  // No entry at all, and an entry the system refuses to open, are told apart.
  engine::App::SetPlatform(Platform::Windows);
  log.Clear();
  // Windows and macOS both return false with one error above, so only the message tells the two
  // causes apart.
  RatingManager::TryOpenRating();
  EXPECT_TRUE(log.Has(LogLevel::Error, kNoConf));
  engine::App::SetPlatform(Platform::MacOs);
  log.Clear();
  RatingManager::TryOpenRating();
  EXPECT_TRUE(log.HasContaining(LogLevel::Error, "'macappstore://apps.example.com/app/puffball'"));
  EXPECT_TRUE(opener->opened.empty());
}

TEST_F(RatingManagerTest, WithoutAManagerTheStaticEntryOnlyLogs) {
  // No scene is loaded in this test, and this makes sure that no manager is around before the
  // static entry is called.
  ASSERT_FALSE(RatingManager::Instance());
  RatingManager::TryOpenRating();
  EXPECT_TRUE(log.Has(LogLevel::Error,
                      "TryOpenRating but there is not RatingManager instance in the scene."));
  EXPECT_TRUE(opener->opened.empty());
}

}  // namespace
}  // namespace toolkit_tests
