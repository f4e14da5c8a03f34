/*
 * Loads a whole game session from a saved progress file, runs one frame, and checks that the save
 * reached the level, the mixer and the music source. The data folder and the null audio device are
 * set through static calls and have to be in place before the session loads.
 */
#include <gtest/gtest.h>

#include "app/GameSession.h"
#include "engine/audio/AudioSystem.h"
#include "engine/audio/SoundSource.h"
#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/platform/App.h"
#include "game/flow/AppController.h"
#include "game/flow/CoreController.h"
#include "game/progress/AppSettings.h"
#include "tests/engine/platform/TempFolder.h"
#include "toolkit/audio/AudioManager.h"

namespace {

TEST(GameScene, StartsOnTheSavedLevelWithTheMusicPlayingAndTheSavedAudioSwitch) {
  const testing_support::TempFolder data;
  engine::App::SetDataFolder(data.Path());
  testing_support::WriteText(
      data.Path() / "progress.json",
      R"({"inventory":{"keys":[{"type":11,"id":""}],"values":[1]},"audioEnabled":false})");
  engine::AudioSystem::SetNullDeviceDefault(true);
  engine::LogCapture quiet(true);
  app::LaunchOptions options;
  options.assetsDir = PUFFBALL_SOURCE_ASSETS;
  app::GameSession session;
  ASSERT_TRUE(session.Load(options)) << session.Error();
  session.GetRuntime().Frame();

  EXPECT_EQ(session.Core().CurrentLevelIdx(), 1);
  auto* audio = session.GetRuntime().GetScene().FindFirst<Varn::LumoToolkit::AudioManager>();
  ASSERT_NE(audio, nullptr);
  EXPECT_EQ(AppSettings::Instance().TryGet()->AudioManager(), audio);
  // Both start at a value other than the expected -100, so a parameter that is not written cannot
  // pass.
  float music = 1.0f;
  float effects = 1.0f;
  ASSERT_TRUE(audio->mixer->GetParameter(audio->musicVolumeParamName, music));
  ASSERT_TRUE(audio->mixer->GetParameter(audio->sfxVolumeParamName, effects));
  EXPECT_EQ(music, -100.0f);
  EXPECT_EQ(effects, -100.0f);

  const engine::SceneObject* musicObject = audio->Owner().FindChild("Music");
  ASSERT_NE(musicObject, nullptr);
  const auto* source = musicObject->Get<engine::SoundSource>();
  ASSERT_NE(source, nullptr);
  // With audio switched off in the save, the music still plays: the switch turns the mixer volumes
  // down to -100 and does not stop the source.
  EXPECT_TRUE(source->IsPlaying());
  EXPECT_TRUE(source->Loop());
  EXPECT_EQ(source->Output().group, "Music");
  engine::AudioSystem::SetNullDeviceDefault(false);
}

}  // namespace
