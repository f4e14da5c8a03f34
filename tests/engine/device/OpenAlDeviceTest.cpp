/*
 * Plays a one-second sound through the real OpenAL Soft path with no audible output, from the
 * choice of device to the voice falling silent when the samples run out.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <vector>

#include "engine/audio/AudioSystem.h"
#include "engine/audio/Listener.h"
#include "engine/audio/Sound.h"
#include "engine/audio/SoundSource.h"
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/core/SceneObject.h"

namespace {

using engine::AudioSystem;
using engine::Sound;
using engine::SoundSource;

std::unique_ptr<Sound> Seconds(double seconds) {
  return Sound::FromSamples(
      std::vector<std::int16_t>(static_cast<std::size_t>(seconds * Sound::kRate), 100));
}

}  // namespace

TEST(Audio, TheOpenAlPathPlaysOnOpenAlSoftsNullDriver) {
  // Must come before the runtime is made: OpenAL Soft reads this variable when it initialises, so
  // a later change would not affect the device.
  setenv("ALSOFT_DRIVERS", "null", 1);
  // Made before the runtime so that it catches the line logged as the device opens.
  engine::LogCapture log(true);
  engine::Runtime runtime{engine::RuntimeOptions{0.05}};
  engine::SceneObject::Create("Ear")->Add<engine::Listener>();
  AudioSystem& audio = runtime.System<AudioSystem>();
  ASSERT_FALSE(audio.Device().IsNull()) << audio.DeviceName();
  EXPECT_EQ(audio.DeviceName().rfind("OpenAL Soft, ", 0), 0u) << audio.DeviceName();
  EXPECT_EQ(log.CountLevel(engine::LogLevel::Info), 1);
  EXPECT_TRUE(log.Has(engine::LogLevel::Info, "Audio device: " + audio.DeviceName()));

  const auto sound = Seconds(1.0);
  auto* source = engine::SceneObject::Create("Beep")->Add<SoundSource>();
  source->SetSound(const_cast<Sound*>(sound.get()));
  source->SetSpatialBlend(1.0f);
  source->Play();
  runtime.RunFrames(2);
  const int voice = audio.VoiceOf(*source);
  ASSERT_GE(voice, 0);
  EXPECT_TRUE(audio.Device().IsVoicePlaying(voice));
  // With the earlier 2 frames this makes 22; at 0.05 seconds each that is 1.1 seconds, just past
  // the sound's end.
  runtime.RunFrames(20);
  EXPECT_FALSE(source->IsPlaying());
  EXPECT_FALSE(audio.Device().IsVoicePlaying(voice));
}
