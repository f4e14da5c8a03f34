/*
 * Runs the audio manager on a null audio device and reads the results back from the mixer, the
 * listener and the sound sources. The fixture wires one manager to a mixer and a listener; the
 * tests then switch groups, or start, cross-fade and stop music. Frames last 1/60 s, so a number
 * of frames stands for a known stretch of fade time. The first step of a fade is taken inside the
 * call that starts it, and the later ones as the runtime runs frames.
 */
#include "toolkit/audio/AudioManager.h"

#include <gtest/gtest.h>

#include <memory>

#include "engine/assets/AssetDatabase.h"
#include "engine/audio/AudioSystem.h"
#include "engine/audio/Sound.h"
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/core/SceneObject.h"

namespace {

using engine::SoundSource;
using Varn::LumoToolkit::AudioManager;

class AudioManagerTest : public ::testing::Test {
 protected:
  static constexpr double kFrame = 1.0 / 60.0;

  // The null-device default is set before any listener or source is created. The parameters are
  // reset because one test expects SFXVolume to read 0 dB without having set it.
  AudioManagerTest() {
    engine::AudioSystem::SetNullDeviceDefault(true);
    mixer = db.Load<engine::Mixer>("audio/Mixer.asset.json");
    mixer->ResetParameters();
    auto* ear = engine::SceneObject::Create("Ear");
    listener = ear->Add<engine::Listener>();
    manager = engine::SceneObject::Create("Audio")->Add<AudioManager>();
    manager->mixer = mixer;
    manager->listener = listener;
    manager->sfxVolumeParamName = "SFXVolume";
    manager->musicVolumeParamName = "MusicVolume";
  }
  // The null-device default is set through a static call and would outlive the fixture, so it is
  // turned off again for later tests.
  ~AudioManagerTest() override { engine::AudioSystem::SetNullDeviceDefault(false); }

  float Param(const char* name) const {
    // The start value is one that no test expects, so a lookup that leaves dB unwritten cannot
    // pass for a level such as 0 or -100.
    float dB = 1234.0f;
    EXPECT_TRUE(mixer->GetParameter(name, dB));
    return dB;
  }
  // The sources share one looped sound, so a source found stopped was stopped by the manager and
  // did not just run out.
  SoundSource* Music(const char* name) {
    auto* source = engine::SceneObject::Create(name)->Add<SoundSource>();
    source->SetSound(long_.get());
    source->SetLoop(true);
    return source;
  }

  // Declaration order matters: the constructor body needs the database to load the mixer and a
  // runtime to create objects in.
  engine::LogCapture quiet{true};
  engine::AssetDatabase db{PUFFBALL_TEST_FIXTURES "/toolkit"};
  engine::Runtime runtime{engine::RuntimeOptions{kFrame}};
  std::unique_ptr<engine::Sound> long_ =
      engine::Sound::FromSamples(std::vector<std::int16_t>(engine::Sound::kRate * 10, 200));
  engine::Mixer* mixer = nullptr;
  engine::Listener* listener = nullptr;
  AudioManager* manager = nullptr;
};

TEST_F(AudioManagerTest, GroupsSwitchBetweenExactlyZeroAndMinusOneHundredDecibels) {
  // Music gets the opposite state of the effects in each round, so a mix-up of the two parameter
  // names would show at once.
  for (bool on : {false, true, false, true}) {
    manager->SetSFXEnabled(on);
    EXPECT_EQ(Param("SFXVolume"), on ? 0.0f : -100.0f);
    manager->SetMusicEnabled(!on);
    EXPECT_EQ(Param("MusicVolume"), on ? -100.0f : 0.0f);
  }
  // The results show the order of the arguments: master, which switches the listener, then
  // effects, then music.
  manager->Setup(false, true, false);
  EXPECT_FALSE(listener->Enabled());
  EXPECT_EQ(Param("SFXVolume"), 0.0f);
  EXPECT_EQ(Param("MusicVolume"), -100.0f);
  manager->SetMasterEnabled(true);
  EXPECT_TRUE(listener->Enabled());
}

TEST_F(AudioManagerTest, MissingListenerAndUnknownParametersChangeNothing) {
  manager->listener.Reset();
  manager->sfxVolumeParamName = "NoSuchVolume";
  manager->SetMasterEnabled(false);
  manager->SetSFXEnabled(false);
  EXPECT_TRUE(listener->Enabled());
  EXPECT_EQ(Param("SFXVolume"), 0.0f);
  EXPECT_EQ(quiet.CountLevel(engine::LogLevel::Warning) + quiet.CountLevel(engine::LogLevel::Error),
            0)
      << "nothing is reported";
}

TEST_F(AudioManagerTest, CrossFadeWithoutMusicFadesInFromSilence) {
  SoundSource* music = Music("Music");
  manager->CrossFadeMusic(music, 1.0f);
  EXPECT_TRUE(music->IsPlaying());
  EXPECT_EQ(music->Volume(), 0.0f) << "the first step runs in the call";
  EXPECT_EQ(manager->CurrentMusic(), music);
  // 30 of the fade's 60 frames give about 0.5. One step is 1/60, about 0.017, so the tolerance
  // leaves room for a single frame more or less.
  runtime.RunFrames(30);
  EXPECT_NEAR(music->Volume(), 0.5f, 0.02f);
  runtime.RunFrames(40);
  EXPECT_FALSE(manager->CrossFading());
  EXPECT_TRUE(music->IsPlaying());
  // The volume of the last step taken before the fade's time reached its length: never set
  // to 1 at the end (59/60 here, or just under 1 where the summed frame times fall short).
  EXPECT_GE(music->Volume(), 59.0f / 60.0f - 1e-4f);
  EXPECT_LT(music->Volume(), 1.0f);
}

TEST_F(AudioManagerTest, CrossFadeStopsTheOutgoingMusicAtItsEnd) {
  SoundSource* first = Music("First");
  SoundSource* second = Music("Second");
  manager->PlayMusic(first);
  EXPECT_EQ(first->Volume(), 1.0f);
  manager->CrossFadeMusic(second, 0.5f);
  // 15 frames are 0.25 s, half of this fade. A step is 1/30 here, about 0.033, hence the wider
  // tolerance.
  runtime.RunFrames(15);
  EXPECT_NEAR(first->Volume(), 0.5f, 0.04f);
  EXPECT_NEAR(second->Volume(), 0.5f, 0.04f);
  runtime.RunFrames(20);
  EXPECT_FALSE(first->IsPlaying());
  EXPECT_TRUE(second->IsPlaying());
}

TEST_F(AudioManagerTest, ASecondFadeStartsFromTheFirstFadesIncomingMusic) {
  SoundSource* a = Music("A");
  SoundSource* b = Music("B");
  SoundSource* c = Music("C");
  manager->PlayMusic(a);
  manager->CrossFadeMusic(b, 1.0f);
  runtime.RunFrames(30);
  // The exact volume, near 0.5, is kept to show that nothing writes to A again once the second
  // fade has taken B as its outgoing music.
  const float aLeft = a->Volume();
  manager->CrossFadeMusic(c, 1.0f);
  EXPECT_EQ(manager->CurrentMusic(), c);
  runtime.RunFrames(80);
  EXPECT_TRUE(a->IsPlaying()) << "the first fade's outgoing music keeps playing";
  EXPECT_EQ(a->Volume(), aLeft) << "at the volume it had reached";
  EXPECT_FALSE(b->IsPlaying()) << "the second fade ends the first fade's incoming music";
  EXPECT_TRUE(c->IsPlaying());
}

TEST_F(AudioManagerTest, PlayMusicDuringAFadeStopsTheFadeAndItsIncomingMusic) {
  SoundSource* a = Music("A");
  SoundSource* b = Music("B");
  SoundSource* c = Music("C");
  manager->PlayMusic(a);
  manager->CrossFadeMusic(b, 1.0f);
  runtime.RunFrames(30);
  const float aLeft = a->Volume();
  // B became the current music when the fade began, so it is B that PlayMusic stops. A is left
  // playing at the volume it had reached.
  manager->PlayMusic(c);
  EXPECT_FALSE(manager->CrossFading());
  EXPECT_FALSE(b->IsPlaying());
  EXPECT_TRUE(c->IsPlaying());
  EXPECT_EQ(c->Volume(), 1.0f);
  runtime.RunFrames(80);
  EXPECT_TRUE(a->IsPlaying());
  EXPECT_EQ(a->Volume(), aLeft);
  manager->StopCurrentMusic();
  EXPECT_FALSE(c->IsPlaying());
  EXPECT_EQ(manager->CurrentMusic(), nullptr);
}

TEST_F(AudioManagerTest, AFadeOfNoLengthSwapsAtOnceWithoutTouchingVolumes) {
  SoundSource* a = Music("A");
  SoundSource* b = Music("B");
  manager->PlayMusic(a);
  // 0.3 is neither end of a fade, so a volume of 0 or 1 written to B would show.
  b->SetVolume(0.3f);
  manager->CrossFadeMusic(b, 0.0f);
  EXPECT_FALSE(a->IsPlaying());
  EXPECT_TRUE(b->IsPlaying());
  EXPECT_EQ(b->Volume(), 0.3f);
  EXPECT_FALSE(manager->CrossFading());
  // A null target leaves only an outgoing side. 40 frames go past the 30 that 0.5 s takes.
  manager->CrossFadeMusic(nullptr, 0.5f);
  runtime.RunFrames(40);
  EXPECT_FALSE(b->IsPlaying()) << "fading to nothing stops the music";
}

}  // namespace
