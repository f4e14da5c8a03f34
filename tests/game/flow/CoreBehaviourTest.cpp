/*
 * Checks how a behaviour finds its tuning: its own asset first, otherwise the nearest provider
 * above it, kept once found. Each test builds a small object tree in a fresh runtime and reads the
 * tuning through the public accessor.
 */
#include <gtest/gtest.h>

#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/core/SceneObject.h"
#include "game/flow/CoreBehaviour.h"
#include "game/flow/CoreDef.h"
#include "game/flow/CoreDefProvider.h"
#include "game/player/Player.h"
#include "game/progress/ScoreController.h"
#include "tests/game/GameTestWorld.h"

namespace {

// Adds nothing to the base, so the tests see the plain lookup.
class Tuned : public CoreBehaviour {};

TEST(CoreBehaviour, FindsTheNearestProviderAndKeepsWhatItFound) {
  engine::Runtime runtime;
  CoreDef outer, inner, later;
  auto* root = engine::SceneObject::Create("Root");
  root->Add<CoreDefProvider>()->coreDef = &outer;
  auto* middle = engine::SceneObject::Create("Middle", root);
  auto* provider = middle->Add<CoreDefProvider>();
  provider->coreDef = &inner;
  auto* tuned = engine::SceneObject::Create("Leaf", middle)->Add<Tuned>();
  EXPECT_EQ(tuned->CoreDef(), &inner);
  // The provider changes after the first read; still getting `inner` shows that the result was
  // kept.
  provider->coreDef = &later;
  EXPECT_EQ(tuned->CoreDef(), &inner);
}

TEST(CoreBehaviour, AnOwnAssetIsUsedWithoutSearching) {
  engine::Runtime runtime;
  CoreDef own, provided;
  auto* root = engine::SceneObject::Create("Root");
  root->Add<CoreDefProvider>()->coreDef = &provided;
  // The own field is authored; set it as a loaded file would.
  auto* tuned = root->Add<ScoreController>();
  gametest::FieldOf<engine::Ref<CoreDef>>(*tuned, "coreDef") = &own;
  EXPECT_EQ(tuned->CoreDef(), &own);
}

TEST(CoreBehaviour, OutsideAnyProviderWarnsOnEveryAccess) {
  engine::Runtime runtime;
  auto* tuned = engine::SceneObject::Create("Lonely")->Add<Tuned>();
  engine::LogCapture log(true);
  EXPECT_EQ(tuned->CoreDef(), nullptr);
  // A failed search is not remembered: the second read searches again and adds a second warning.
  EXPECT_EQ(tuned->CoreDef(), nullptr);
  EXPECT_EQ(log.Count(engine::LogLevel::Warning,
                      "CoreBehaviour should be a child of its CoreDefProvider"),
            2);
  EXPECT_EQ(log.Records()[0].context, "Lonely");
}

}  // namespace

namespace {

TEST(CoreBehaviour, ARigWithoutTuningFailsCleanlyOnCreation) {
  engine::Runtime runtime;
  engine::LogCapture log(true);
  // Created inactive, so that the rig first wakes at SetActive, with its component in place and
  // the log being captured.
  auto* object = engine::SceneObject::Create("Rig", nullptr, false);
  object->Add<Player>();
  object->SetActive(true);
  EXPECT_TRUE(log.HasContaining(engine::LogLevel::Error, "has no CoreDef to read"));
}

}  // namespace
