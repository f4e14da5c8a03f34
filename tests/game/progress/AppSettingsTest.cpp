#include "game/progress/AppSettings.h"

#include <gtest/gtest.h>

#include "game/progress/SavedDataController.h"
#include "tests/game/AppTestWorld.h"

namespace {

using testing_support::ReadText;

class AppSettingsTest : public gametest::AppWorld {};

TEST_F(AppSettingsTest, SwitchesStartOnAndEveryChangeIsSaved) {
  Load();
  AppSettings* settings = AppSettings::Instance().TryGet();
  ASSERT_NE(settings, nullptr);
  EXPECT_TRUE(settings->VibrationsEnabled());
  EXPECT_TRUE(settings->AudioEnabled());

  int saves = 0;
  app->savedDataController->onStoredPlayerDataUpdated.Add([&saves] { ++saves; });
  settings->SetAudioEnabled(false);
  EXPECT_EQ(saves, 1);
  EXPECT_FALSE(settings->AudioEnabled());
  settings->SetVibrationsEnabled(false);
  EXPECT_EQ(saves, 2);
  EXPECT_EQ(
      ReadText(SavedFile()),
      R"({"inventory":{"keys":[],"values":[]},"vibrationEnabled":false,"audioEnabled":false})");
}

}  // namespace
