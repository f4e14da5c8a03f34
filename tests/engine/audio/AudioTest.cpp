/*
 * Runs sources, listeners and mixers on the null device and judges them by what their voices
 * report after a set number of frames. AudioScene is the shared setup: a test gets a source from
 * it, plays it, runs frames, then reads time, gain or position. Mixer, WAV and template tests load
 * from a fixture folder, and the validation test compares the problems found in a folder of faulty
 * assets with expected text.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "engine/assets/AssetDatabase.h"
#include "engine/assets/Clone.h"
#include "engine/assets/Validate.h"
#include "engine/audio/AudioSystem.h"
#include "engine/audio/Listener.h"
#include "engine/audio/Mixer.h"
#include "engine/audio/Sound.h"
#include "engine/audio/SoundSource.h"
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"

namespace {

using engine::AudioSystem;
using engine::Sound;
using engine::SoundSource;

// The sound holds seconds * kRate samples, each 100; the cast cuts off a fraction of a sample.
std::unique_ptr<Sound> Seconds(double seconds) {
  return Sound::FromSamples(
      std::vector<std::int16_t>(static_cast<std::size_t>(seconds * Sound::kRate), 100));
}

// A runtime on the null device with 1/20 s frames, a listener and sounds of given lengths.
struct NullDeviceScope {
  // The destructor sets the default to false instead of restoring an earlier value, so two scopes
  // must not overlap.
  NullDeviceScope() { AudioSystem::SetNullDeviceDefault(true); }
  ~NullDeviceScope() { AudioSystem::SetNullDeviceDefault(false); }
};

// Members are built in the order they stand, and the order matters: the runtime has to exist
// before Ear is created, and the listener is added before the audio system is looked up.
struct AudioScene {
  NullDeviceScope nullDevice;  // first: the listener below makes the audio system
  // Each frame counts as 0.05 s whatever the machine's speed, so 20 frames are one second of
  // sound.
  engine::Runtime runtime{engine::RuntimeOptions{0.05}};
  engine::SceneObject* ear = engine::SceneObject::Create("Ear");
  engine::Listener* listener = ear->Add<engine::Listener>();
  AudioSystem& audio = runtime.System<AudioSystem>();
  std::unique_ptr<Sound> second = Seconds(1.0);

  // Makes a new root object for each source and leaves it stopped; the caller plays it. The source
  // gets a plain pointer, so the caller goes on owning the sound.
  SoundSource* Source(const std::string& name, const Sound& sound, bool loop = false) {
    auto* source = engine::SceneObject::Create(name)->Add<SoundSource>();
    source->SetSound(const_cast<Sound*>(&sound));
    source->SetLoop(loop);
    return source;
  }
  // Goes from the source to its voice and from there to the voice's state. The tests use it on
  // sources that are playing.
  const engine::VoiceState& VoiceOf(const SoundSource& source) const {
    return audio.Voice(audio.VoiceOf(source));
  }
};

}  // namespace

TEST(Audio, OnTheNullDeviceSourcesKeepTimeAndEndWhenTheSoundWould) {
  AudioScene scene;
  EXPECT_EQ(scene.audio.DeviceName(), "null (muted)");
  const struct {
    float pitch;
    // The two counts bracket the end. One second lasts 20 frames at pitch 1, 10 at pitch 2 and 40
    // at pitch 0.5, so the checks fall one or two frames to either side and do not pin the exact
    // frame.
    int playingAt, stoppedAt;  // frames of 1/20 s
  } cases[] = {{1.0f, 18, 22}, {2.0f, 9, 11}, {0.5f, 38, 42}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.pitch);
    SoundSource* s = scene.Source("Beep", *scene.second);
    s->SetPitch(c.pitch);
    s->Play();
    scene.runtime.RunFrames(c.playingAt);
    EXPECT_TRUE(s->IsPlaying());
    // Time is the position in the sound, not the time since Play: at pitch 2, nine frames are 0.45
    // s but the position is 0.9.
    EXPECT_NEAR(s->Time(), c.playingAt * 0.05 * c.pitch, 1e-6);
    scene.runtime.RunFrames(c.stoppedAt - c.playingAt);
    EXPECT_FALSE(s->IsPlaying());
    // An ended source gives its voice back, so the next case starts with none in use.
    EXPECT_EQ(scene.audio.VoicesInUse(), 0);
  }

  // Looping, it plays on and its time wraps; paused, its time stands.
  SoundSource* loop = scene.Source("Hum", *scene.second, true);
  loop->Play();
  // 30 frames are 1.5 s, which wraps once around the one-second sound to 0.5.
  scene.runtime.RunFrames(30);
  EXPECT_TRUE(loop->IsPlaying());
  EXPECT_NEAR(loop->Time(), 0.5, 1e-6);
  loop->Pause();
  scene.runtime.RunFrames(10);
  EXPECT_FALSE(loop->IsPlaying());
  EXPECT_NEAR(loop->Time(), 0.5, 1e-6);
  loop->UnPause();
  // The position goes on from where the pause held it: 0.5 plus two frames is 0.6.
  scene.runtime.RunFrames(2);
  EXPECT_NEAR(loop->Time(), 0.6, 1e-6);
  // A paused game still plays its sounds.
  scene.runtime.GetClock().scale = 0.0f;
  // Voices advance by unscaled time, so two frames at scale 0 still take the position from 0.6 to
  // 0.7.
  scene.runtime.RunFrames(2);
  EXPECT_NEAR(loop->Time(), 0.7, 1e-6);
  loop->Owner().SetActive(false);
  EXPECT_FALSE(loop->IsPlaying()) << "deactivating stops it";
}

TEST(Audio, WithoutAnEnabledListenerEverythingIsSilentButKeepsTime) {
  AudioScene scene;
  SoundSource* s = scene.Source("Beep", *scene.second, true);
  s->SetVolume(0.8f);
  s->Play();
  // Every change in this test gets a frame to run before the voice's gain is read.
  scene.runtime.RunFrames(1);
  EXPECT_FLOAT_EQ(scene.VoiceOf(*s).gain, 0.8f);
  scene.listener->SetEnabled(false);
  scene.runtime.RunFrames(1);
  EXPECT_FLOAT_EQ(scene.VoiceOf(*s).gain, 0.0f);
  EXPECT_TRUE(s->IsPlaying());
  EXPECT_EQ(scene.audio.CurrentListener(), nullptr);
  scene.listener->SetEnabled(true);
  scene.runtime.RunFrames(1);
  EXPECT_FLOAT_EQ(scene.VoiceOf(*s).gain, 0.8f);
  // Three frames have run, and the silent one counts like the others: 3 * 0.05 = 0.15.
  EXPECT_NEAR(s->Time(), 0.15, 1e-6);
}

TEST(Audio, SpatialBlendPlacesTheSoundRelativeToTheListener) {
  AudioScene scene;
  scene.ear->GetTransform().SetPosition(engine::Vec3(0, 0, 10));
  scene.ear->GetTransform().SetEuler(engine::Vec3(0, 90, 0));  // facing +x
  SoundSource* s = scene.Source("Bell", *scene.second, true);
  s->GetTransform().SetPosition(engine::Vec3(4, 0, 10));
  const struct {
    float blend;
    float ahead;
  } cases[] = {{0.0f, 0.0f}, {0.5f, 2.0f}, {1.0f, 4.0f}};
  s->Play();
  for (const auto& c : cases) {
    s->SetSpatialBlend(c.blend);
    scene.runtime.RunFrames(1);
    EXPECT_NEAR(scene.VoiceOf(*s).position.z, c.ahead, 1e-4f) << c.blend;
    EXPECT_NEAR(scene.VoiceOf(*s).position.x, 0.0f, 1e-4f) << c.blend;
  }
}

TEST(Audio, MixerParametersDriveTheirGroupsAndRefuseUnknownNames) {
  AudioScene scene;
  engine::AssetDatabase database(PUFFBALL_TEST_FIXTURES "/audio");
  auto* mixer = database.Load<engine::Mixer>("mixers/Main.asset.json");
  ASSERT_NE(mixer, nullptr);
  SoundSource* music = scene.Source("Music", *scene.second, true);
  music->SetOutput({mixer, "Music"});
  SoundSource* voice = scene.Source("Voice", *scene.second, true);
  voice->SetOutput({mixer, "Voices"});
  music->Play();
  voice->Play();

  // A drop of 6.0206 dB halves the amplitude, so two such groups in a row give a quarter.
  const float half = engine::Mixer::DecibelsToGain(-6.0206f);
  // The cases build on one another, as nothing is reset between them. Halving the master after
  // both groups gives 0.25 for each source, and the later rows keep the voice at that value while
  // the music is off.
  const struct {
    const char* name;
    float dB;
    bool exposed;
    float music, voice;  // gains after the change
  } cases[] = {
      {"MusicVolume", -6.0206f, true, half, 1.0f},
      {"SFXVolume", -6.0206f, true, half, half},  // Voices sits below Effects
      {"MasterVolume", -6.0206f, true, half * half, half * half},
      {"MusicVolume", -100.0f, true, 0.0f, half * half},  // switched off
      {"Ambience", 0.0f, false, 0.0f, half * half},
      {"Music", 0.0f, false, 0.0f, half * half},  // a group, not a parameter
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(mixer->SetParameter(c.name, c.dB), c.exposed);
    // A value no case sets, so a refused read can be seen to have left the variable alone.
    float read = 123.0f;
    EXPECT_EQ(mixer->GetParameter(c.name, read), c.exposed);
    EXPECT_FLOAT_EQ(read, c.exposed ? c.dB : 123.0f);
    scene.runtime.RunFrames(1);
    EXPECT_NEAR(scene.VoiceOf(*music).gain, c.music, 1e-4f);
    EXPECT_NEAR(scene.VoiceOf(*voice).gain, c.voice, 1e-4f);
  }
  // The fixture loads without problems, and the refused parameter names above add none.
  EXPECT_EQ(database.Problems().size(), 0u);
}

TEST(Audio, AThirtyThirdSourceStealsTheOldestVoiceThatDoesNotLoop) {
  AudioScene scene;
  SoundSource* music = scene.Source("Music", *scene.second, true);
  music->Play();
  std::vector<SoundSource*> shots;
  // The music holds one voice, so kVoices - 1 shots fill the rest. No frame runs in this test:
  // Play has to find or steal its voice at once.
  for (int i = 0; i < AudioSystem::kVoices - 1; ++i) {
    shots.push_back(scene.Source("Shot" + std::to_string(i), *scene.second));
    shots.back()->Play();
  }
  EXPECT_EQ(scene.audio.VoicesInUse(), 32);
  SoundSource* late = scene.Source("Late", *scene.second);
  late->Play();
  EXPECT_TRUE(late->IsPlaying());
  EXPECT_FALSE(shots[0]->IsPlaying()) << "the oldest one-shot lost its voice";
  EXPECT_TRUE(shots[1]->IsPlaying());
  EXPECT_TRUE(music->IsPlaying()) << "the older music loops and keeps its voice";
  EXPECT_EQ(scene.audio.VoicesInUse(), 32);

  // With every voice looping, the oldest of them goes.
  for (SoundSource* s : shots) s->Stop();
  late->Stop();
  // The music was never stopped, so it is the oldest of the loops and the one to lose its voice to
  // Last.
  std::vector<SoundSource*> loops{music};
  for (int i = 1; i < AudioSystem::kVoices; ++i) {
    loops.push_back(scene.Source("Loop" + std::to_string(i), *scene.second, true));
    loops.back()->Play();
  }
  SoundSource* last = scene.Source("Last", *scene.second, true);
  last->Play();
  EXPECT_FALSE(music->IsPlaying());
  EXPECT_TRUE(loops[1]->IsPlaying());
  EXPECT_TRUE(last->IsPlaying());
}

TEST(Audio, WavFilesAreConvertedOnceAndAFixtureTemplatePlays) {
  AudioScene scene;
  engine::AssetDatabase database(PUFFBALL_TEST_FIXTURES "/audio");
  const Sound* beep = database.Load<Sound>("sounds/Beep.wav");
  ASSERT_NE(beep, nullptr);
  EXPECT_EQ(beep->Channels(), 1);
  EXPECT_EQ(beep->Frames(), Sound::kRate / 2) << "half a second at 22050 Hz, resampled";
  EXPECT_NEAR(beep->Length(), 0.5, 1e-9);

  engine::SceneObject* original = database.LoadTemplate("templates/Jukebox.template.json");
  ASSERT_NE(original, nullptr);
  EXPECT_EQ(engine::FormatProblems(database.Problems()), "");
  // The clone's source must be playing as soon as Clone returns, before a frame has run.
  engine::SceneObject* box = engine::Clone(*original, nullptr);
  scene.listener->SetEnabled(false);  // the jukebox brings its own
  auto* source = box->Get<SoundSource>();
  EXPECT_TRUE(source->IsPlaying()) << "plays on creation";
  scene.runtime.RunFrames(1);
  // No volume is set here: the 0.5 comes from the template, so fixture and test have to change
  // together.
  EXPECT_FLOAT_EQ(scene.VoiceOf(*source).gain, 0.5f);
  // Eleven frames in all are 0.55 s, by which time the sound must have ended.
  scene.runtime.RunFrames(10);
  EXPECT_FALSE(source->IsPlaying());
}

TEST(Audio, ValidationReportsBadSoundsAndMixers) {
  const std::string text =
      engine::FormatProblems(engine::ValidateAssets(PUFFBALL_TEST_FIXTURES "/audio_bad"));
  // These are searched for as parts of the whole text, so the order of the problems does not
  // matter and the WAV entry can stop before the detail that follows its colon.
  const char* expected[] = {
      "mixers/Bad.asset.json: /groups/1/parent: no group 'Radio'",
      "mixers/Bad.asset.json: /parameters/0/group: parameter 'MusicVolume' drives no group "
      "'Musik'",
      "sounds/Broken.wav: /: not a WAV file SDL can read: ",
      "templates/Radio.template.json: /components/0/output/group: mixer 'Bad' has no group "
      "'Talk'",
  };
  for (const char* line : expected) EXPECT_NE(text.find(line), std::string::npos) << text;

  // Loaded to play, the same faults are warnings naming the mixer, and it still plays.
  engine::LogCapture log(true);
  engine::AssetDatabase database(PUFFBALL_TEST_FIXTURES "/audio_bad");
  database.SetLogProblems(false);
  auto* mixer = database.Load<engine::Mixer>("mixers/Bad.asset.json");
  ASSERT_NE(mixer, nullptr);
  EXPECT_TRUE(log.Has(engine::LogLevel::Warning,
                      "Mixer 'Bad': parameter 'MusicVolume' drives no group 'Musik'"));
  // The parameter is exposed even though its group does not exist, so setting it succeeds; the
  // check below shows that the -10 dB do not reach Music.
  EXPECT_TRUE(mixer->SetParameter("MusicVolume", -10.0f));
  EXPECT_FLOAT_EQ(mixer->Gain(mixer->GroupIndex("Music")), 1.0f) << "hung under the master";
}
