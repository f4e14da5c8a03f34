#include "toolkit/fx/FX.h"

#include <gtest/gtest.h>

#include "engine/anim/Particles.h"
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

using engine::Vec3;
using Varn::LumoToolkit::FX;

// An effect kept inactive as a template, with a spawn point and another parent in the scene.
class FXTest : public testing::Test {
 protected:
  FXTest() {
    auto& scene = runtime.GetScene();
    spawn = engine::SceneObject::CreateIn(scene, "Spawn");
    spawn->GetTransform().SetPositionAndRotation(Vec3(1, 2, 3), engine::EulerToQuat({0, 90, 0}));
    other = engine::SceneObject::CreateIn(scene, "Other");
    other->GetTransform().SetPosition(Vec3(-5, 0, 0));
    auto* object = engine::SceneObject::CreateIn(scene, "Puff", false);
    effect = object->Add<FX>();
    effect->defaultSpawningCont = &spawn->GetTransform();
    sparks = object->Add<engine::Particles>();
    sparks->playOnCreate = false;
    effect->particlesArray.emplace_back(sparks);
  }

  engine::LogCapture quiet{true};
  engine::Runtime runtime;
  engine::SceneObject* spawn = nullptr;
  engine::SceneObject* other = nullptr;
  FX* effect = nullptr;
  engine::Particles* sparks = nullptr;
};

TEST_F(FXTest, ACopyPlaysAtItsSpawnerUnderItOrAnotherParent) {
  FX* copy = effect->PlayInstance();
  ASSERT_NE(copy, nullptr);
  ASSERT_NE(copy, effect);
  EXPECT_EQ(copy->Owner().Parent(), spawn);
  EXPECT_TRUE(copy->Owner().ActiveInHierarchy());
  EXPECT_LT(glm::distance(copy->GetTransform().Position(), Vec3(1, 2, 3)), 1e-5f);
  EXPECT_TRUE(copy->particlesArray[0]->IsPlaying());
  EXPECT_FALSE(sparks->IsPlaying());  // the template stays as it is

  FX* elsewhere = effect->PlayInstance(&spawn->GetTransform(), &other->GetTransform());
  EXPECT_EQ(elsewhere->Owner().Parent(), other);
  EXPECT_LT(glm::distance(elsewhere->GetTransform().Position(), Vec3(1, 2, 3)), 1e-5f);
  EXPECT_LT(glm::distance(elsewhere->GetTransform().Euler(), Vec3(0, 90, 0)), 1e-3f);

  elsewhere->StopParticles();
  EXPECT_FALSE(elsewhere->particlesArray[0]->IsPlaying());
  // Without a camera animator a camera trigger is ignored; without an effect nothing happens.
  effect->cameraTrigger = "Shake";
  EXPECT_NE(effect->PlayInstance(), nullptr);
  FX::TryPlayInstance(nullptr);
}

TEST_F(FXTest, EachPlayMakesItsSoundUnderTheCopy) {
  // Without a template or a clip nothing sounds and the instance stays none.
  FX* mute = effect->PlayInstance();
  EXPECT_FALSE(mute->SfxInstance().IsSet());
  EXPECT_EQ(mute->Owner().ChildCount(), 0);

  engine::AudioSystem::SetNullDeviceDefault(true);
  engine::AssetDatabase db{PUFFBALL_TEST_FIXTURES "/toolkit"};
  effect->soundFx.clip = db.Load<engine::Sound>("audio/Beep.wav");
  ASSERT_TRUE(effect->soundFx.clip);
  FX* copy = effect->PlayInstance(&spawn->GetTransform(), &other->GetTransform());
  const engine::Ref<Varn::LumoToolkit::SFXInstance> sound = copy->SfxInstance();
  ASSERT_TRUE(sound);
  EXPECT_EQ(sound->Owner().Parent(), &copy->Owner());
  EXPECT_EQ(sound->Owner().name, "SFX_Beep");
  EXPECT_TRUE(sound->audioSource->IsPlaying());
  EXPECT_FALSE(effect->SfxInstance().IsSet()) << "the template itself plays nothing";

  // Releasing the copy ends its sound; the copy still names the sound it made.
  copy->Owner().SetActive(false);
  runtime.Frame();
  EXPECT_FALSE(sound);
  EXPECT_TRUE(copy->SfxInstance().IsSet());
  engine::AudioSystem::SetNullDeviceDefault(false);
}

// Another parent with no spawner to place the copy at is a caller's mistake: nothing is made,
// and one warning names the effect.
TEST_F(FXTest, AnotherParentWithoutASpawnerMakesNothingAndWarns) {
  effect->defaultSpawningCont = nullptr;
  const int before = other->ChildCount();
  engine::LogCapture log(true);
  EXPECT_EQ(effect->PlayInstance(nullptr, &other->GetTransform()), nullptr);
  EXPECT_EQ(other->ChildCount(), before);
  ASSERT_EQ(log.Records().size(), 1u);
  EXPECT_EQ(log.Records()[0].level, engine::LogLevel::Warning);
  EXPECT_EQ(log.Records()[0].context, "Puff");
  FX::TryPlayInstance(effect, nullptr, &other->GetTransform());
  EXPECT_EQ(log.CountLevel(engine::LogLevel::Warning), 2);
  EXPECT_EQ(other->ChildCount(), before);
}

}  // namespace
