/*
 * Checks that the vibration and audio switches are applied at start, saved at each change and
 * passed on to the vibration manager and the mixer. A test prepares the save file or static state
 * it needs, calls Load, and then works through the AppSettings instance and reads back the file's
 * text or the mixer's volumes.
 */
#include "game/progress/AppSettings.h"

#include <gtest/gtest.h>

#include "game/progress/SavedDataController.h"
#include "tests/game/AppTestWorld.h"
#include "toolkit/vibration/VibrationManager.h"

namespace {

using testing_support::ReadText;
using Varn::LumoToolkit::Vibration::VibrationManager;

class AppSettingsTest : public gametest::AppWorld {};

TEST_F(AppSettingsTest, SwitchesStartOnAndEveryChangeIsSaved) {
  // The opposite of the first-start value, so that finding it true afterwards proves the load set
  // it.
  VibrationManager::Enabled = false;
  Load();
  EXPECT_TRUE(VibrationManager::Enabled) << "the saved switch is applied at start";
  AppSettings* settings = AppSettings::Instance().TryGet();
  ASSERT_NE(settings, nullptr);
  EXPECT_TRUE(settings->VibrationsEnabled());
  EXPECT_TRUE(settings->AudioEnabled());

  int saves = 0;
  // Added after Load, so that saves made during the start are not counted.
  app->savedDataController->onStoredPlayerDataUpdated.Add([&saves] { ++saves; });
  settings->SetAudioEnabled(false);
  EXPECT_EQ(saves, 1);
  EXPECT_FALSE(settings->AudioEnabled());
  settings->SetVibrationsEnabled(false);
  EXPECT_FALSE(VibrationManager::Enabled);
  EXPECT_EQ(saves, 2);
  EXPECT_EQ(
      ReadText(SavedFile()),
      R"({"inventory":{"keys":[],"values":[]},"vibrationEnabled":false,"audioEnabled":false})");
}

TEST_F(AppSettingsTest, TheSavedAudioSwitchReachesTheMixerGroups) {
  // Has to be written before Load, which is what reads it and sets the mixer.
  testing_support::WriteText(SavedFile(),
                             R"({"inventory":{"keys":[],"values":[]},"audioEnabled":false})");
  Load();
  AppSettings* settings = AppSettings::Instance().TryGet();
  ASSERT_NE(settings->AudioManager(), nullptr);
  engine::Mixer& mixer = *settings->AudioManager()->mixer;
  const auto volume = [&mixer](const char* name) {
    // Starts at a value no check expects, so a failed lookup cannot pass for a volume.
    float dB = 1.0f;
    EXPECT_TRUE(mixer.GetParameter(name, dB));
    return dB;
  };
  EXPECT_EQ(volume("SFXVolume"), -100.0f);
  EXPECT_EQ(volume("MusicVolume"), -100.0f);
  settings->SetAudioEnabled(true);
  EXPECT_EQ(volume("SFXVolume"), 0.0f);
  EXPECT_EQ(volume("MusicVolume"), 0.0f);
  EXPECT_TRUE(settings->AudioEnabled());
}

TEST_F(AppSettingsTest, WithoutAnAudioFrontEndTheSwitchIsStillSaved) {
  Load();
  AppSettings* settings = AppSettings::Instance().TryGet();
  settings->SetAudioManager(nullptr);
  settings->SetAudioEnabled(false);
  EXPECT_NE(ReadText(SavedFile()).find(R"("audioEnabled":false)"), std::string::npos);
}

}  // namespace
