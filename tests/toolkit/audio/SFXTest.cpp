/*
 * Plays sound effects through SFX on a null device and follows the SFXInstance that each play
 * creates: its name, its parent, its source's settings and the moment it goes. An effect comes
 * from a bare clip or from a template, and Play puts the new object under the transform it is
 * given. Frames last 0.1 s, so the end of a clip falls on a countable frame. Instances are removed
 * while frames run, so tests that expect this hold engine::Ref handles, which turn false once
 * their target is destroyed. The pitch arithmetic is tested at the end, without the fixture.
 */
#include "toolkit/audio/SFX.h"

#include <gtest/gtest.h>

#include <cmath>

#include "engine/assets/AssetDatabase.h"
#include "engine/audio/AudioSystem.h"
#include "engine/audio/Sound.h"
#include "engine/audio/SoundSource.h"
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "toolkit/audio/SFXInstance.h"

namespace {

using Varn::LumoToolkit::SFX;
using Varn::LumoToolkit::SFXInstance;

class SFXTest : public ::testing::Test {
 protected:
  static constexpr double kFrame = 0.1;

  SFXTest() {
    engine::AudioSystem::SetNullDeviceDefault(true);
    engine::SceneObject::Create("Ear")->Add<engine::Listener>();
    parent = engine::SceneObject::Create("Parent");
    // The parent stands away from the origin, so a local position of zero and a world position of
    // (3, 0, 0) can be told apart.
    parent->GetTransform().SetPosition(engine::Vec3(3, 0, 0));
  }
  ~SFXTest() override { engine::AudioSystem::SetNullDeviceDefault(false); }

  engine::LogCapture quiet{true};
  engine::AssetDatabase db{PUFFBALL_TEST_FIXTURES "/toolkit"};
  engine::Runtime runtime{engine::RuntimeOptions{kFrame}};
  engine::SceneObject* parent = nullptr;
};

TEST_F(SFXTest, AClipAloneMakesAFlatSoundGoneTheFrameAfterItEnds) {
  SFX sfx;
  sfx.clip = db.Load<engine::Sound>("audio/Beep.wav");
  ASSERT_TRUE(sfx.clip);
  sfx.group.mixer = db.Load<engine::Mixer>("audio/Mixer.asset.json");
  sfx.group.group = "SFX";
  SFXInstance* instance = sfx.Play(&parent->GetTransform());
  ASSERT_NE(instance, nullptr);
  // The handle outlives the object and can be tested after its removal. The plain reference to the
  // source below must not be read after that last frame.
  const engine::Ref<engine::SceneObject> object = &instance->Owner();
  EXPECT_EQ(object->name, "SFX_Beep");
  EXPECT_EQ(object->Parent(), parent);
  EXPECT_EQ(instance->GetTransform().LocalPosition(), engine::Vec3(0.0f));
  engine::SoundSource& source = *instance->audioSource;
  EXPECT_EQ(source.SpatialBlend(), 0.0f);
  EXPECT_EQ(source.Output().group, "SFX");
  EXPECT_TRUE(source.IsPlaying());
  EXPECT_EQ(quiet.CountLevel(engine::LogLevel::Warning), 0) << "started only with its clip";

  // Beep lasts 0.5 s: it ends with the fifth frame of 0.1 s, and the sixth frame's check
  // removes it.
  runtime.RunFrames(4);
  EXPECT_TRUE(source.IsPlaying());
  runtime.Frame();
  // This stops the test if the object went a frame early, since the next line reads a source that
  // would be gone with it.
  ASSERT_TRUE(object);
  EXPECT_FALSE(source.IsPlaying());
  runtime.Frame();
  EXPECT_FALSE(object);
}

TEST_F(SFXTest, ATemplateWithoutAClipPlaysItsOwnClip) {
  SFX sfx;
  sfx.customPrefab = db.LoadTemplate<SFXInstance>("audio/templates/Chime.template.json");
  ASSERT_TRUE(sfx.customPrefab) << engine::FormatProblems(db.Problems());
  SFXInstance* instance = sfx.Play(&parent->GetTransform());
  ASSERT_NE(instance, nullptr);
  // The object is named after the clip that plays, here the template's, as sfx.clip is not set.
  EXPECT_EQ(instance->Owner().name, "SFX_Beep");
  EXPECT_EQ(instance->audioSource->SpatialBlend(), 1.0f) << "the template's own source";
  EXPECT_TRUE(instance->audioSource->IsPlaying());
  EXPECT_EQ(instance->GetTransform().Position(), engine::Vec3(3, 0, 0));

  // A template with no clip still yields an instance, whereas an SFX with neither template nor
  // clip yields null.
  SFX silent;
  silent.customPrefab = db.LoadTemplate<SFXInstance>("audio/templates/Silent.template.json");
  SFXInstance* quietOne = silent.Play(&parent->GetTransform());
  ASSERT_NE(quietOne, nullptr);
  EXPECT_EQ(quietOne->Owner().name, "SFX_noclip");
  EXPECT_EQ(quietOne->audioSource.TryGet(), quietOne->Owner().Get<engine::SoundSource>())
      << "the source of its own object when none is set";
}

TEST_F(SFXTest, NothingToPlayYieldsNone) {
  const SFX empty;
  EXPECT_EQ(empty.Play(&parent->GetTransform()), nullptr);
  EXPECT_EQ(parent->ChildCount(), 0);
}

TEST_F(SFXTest, DeactivatingTheParentDestroysThePlayingSound) {
  SFX sfx;
  sfx.customPrefab = db.LoadTemplate<SFXInstance>("audio/templates/Chime.template.json");
  const engine::Ref<SFXInstance> instance = sfx.Play(&parent->GetTransform());
  // The sound survives one ordinary frame first, so its end after the next one is due to the
  // inactive parent and not to its age.
  runtime.Frame();
  ASSERT_TRUE(instance);
  parent->SetActive(false);
  runtime.Frame();
  EXPECT_FALSE(instance);
}

TEST_F(SFXTest, AnInstanceKeptOnEndOutlivesItsClip) {
  SFX sfx;
  sfx.customPrefab = db.LoadTemplate<SFXInstance>("audio/templates/Chime.template.json");
  const engine::Ref<SFXInstance> instance = sfx.Play(&parent->GetTransform());
  // No frame has run since Play, so the flag is in place before the instance can check for the
  // end. Ten frames are 1 s, twice the length of Beep.
  instance->autoDestroyOnEnd = false;
  runtime.RunFrames(10);
  EXPECT_TRUE(instance);
  EXPECT_FALSE(instance->audioSource->IsPlaying());
}

TEST(SFXInstance, PitchTablesAndSteps) {
  // Takes as many steps as the scale has entries, which is one full pass.
  const auto sum = [](std::span<const int> scale) {
    return SFXInstance::ScaleSemitones(scale, static_cast<int>(scale.size()));
  };
  EXPECT_EQ(sum(SFXInstance::majorScale), 12);
  EXPECT_EQ(sum(SFXInstance::majorScaleMirrored), 0);
  EXPECT_EQ(sum(SFXInstance::majorScaleLoop), -2);
  EXPECT_EQ(sum(SFXInstance::test), 0);
  // Steps past the end start the scale again: 8 steps of majorScale are a full pass of 12 plus the
  // first step of 2, so 14. A count of zero or less adds nothing.
  EXPECT_EQ(SFXInstance::ScaleSemitones(SFXInstance::majorScale, 3), 5);
  EXPECT_EQ(SFXInstance::ScaleSemitones(SFXInstance::majorScale, 8), 14);
  EXPECT_EQ(SFXInstance::ScaleSemitones(SFXInstance::majorScaleLoop, 7), -2);
  EXPECT_EQ(SFXInstance::ScaleSemitones(SFXInstance::majorScaleLoop, 14), -4);
  EXPECT_EQ(SFXInstance::ScaleSemitones(SFXInstance::majorScale, 0), 0);
  EXPECT_EQ(SFXInstance::ScaleSemitones(SFXInstance::majorScale, -3), 0);

  engine::AudioSystem::SetNullDeviceDefault(true);
  engine::Runtime runtime;
  auto* object = engine::SceneObject::Create("Sound");
  // The source is added before the instance, which then uses the one on its own object, as
  // audioSource is not set here.
  object->Add<engine::SoundSource>();
  auto* instance = object->Add<SFXInstance>();
  instance->RisingPitchShiftingSemiTone(0);
  EXPECT_EQ(instance->audioSource->Pitch(), 1.0f);
  instance->RisingPitchShiftingSemiTone(-12);
  // A semitone is a factor of 1.06, slightly above the equal-tempered 1.0595. Twelve down
  // therefore give about 0.497 instead of 0.5, and twelve up about 2.012 instead of 2.
  EXPECT_NEAR(instance->audioSource->Pitch(), 0.497f, 0.0005f);
  EXPECT_EQ(instance->audioSource->Pitch(), std::pow(1.06f, -12.0f));
  instance->RisingPitchShiftingSemiTone(12);
  EXPECT_NEAR(instance->audioSource->Pitch(), 2.012f, 0.0005f);
  // Three steps are 5 semitones, and 1.06 to the fifth is about 1.338. The pitch is set afresh and
  // not multiplied onto the 2.012 from before.
  instance->RisingPitchShiftingScale(SFXInstance::majorScale, 3);
  EXPECT_NEAR(instance->audioSource->Pitch(), 1.338f, 0.0005f);
  engine::AudioSystem::SetNullDeviceDefault(false);
}

}  // namespace
