/*
 * Loads a scene of spawners, lets them fill their places from object pools and checks which copy
 * ends up where. The fixture constructor loads the scene for each test and keeps the pool
 * container and the Base object, and small helpers walk from Base to its turret and on to the gem.
 * Comparing object pointers shows whether a copy was reused, and finding a copy under the
 * container shows that it was given back. The delayed-release tests build on the same fixture, so
 * their sparks return to the same container.
 */
#include "toolkit/pooling/PrefabSpawner.h"

#include <gtest/gtest.h>

#include "engine/assets/AssetDatabase.h"
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "toolkit/pooling/DelayedDestroy.h"
#include "toolkit/pooling/PooledObject.h"
#include "toolkit/pooling/PoolsManager.h"

namespace toolkit_tests {
namespace {

using engine::LogLevel;
using engine::SceneObject;
using engine::Vec3;
using Varn::LumoToolkit::DelayedDestroy;
using Varn::LumoToolkit::PrefabSpawner;
using Varn::LumoToolkit::Pooling::PooledObject;
using Varn::LumoToolkit::Pooling::PoolsManager;

// The spawners scene: a manager, "Base" spawning a pooled Turret whose "Mount" spawns a pooled
// Gem, a spawner without a template holding an authored child, and a DisableOnStart object.
class SpawnersTest : public ::testing::Test {
 protected:
  // The load has to come before the two look-ups. Spawning is part of it: tests read the turret
  // straight away, without running a frame.
  SpawnersTest() {
    db.LoadScene("scenes/Spawners.scene.json", runtime.GetScene());
    EXPECT_FALSE(db.HasProblems());
    container = Root("Pools")->FindChild("Container");
    base = Root("Base");
  }

  SceneObject* Root(std::string_view name) { return runtime.GetScene().FindRoot(name); }
  // A count other than one records a failure naming the parent and yields null, so a stray second
  // copy shows up here too.
  static SceneObject* OnlyChild(SceneObject* parent) {
    EXPECT_EQ(parent->ChildCount(), 1) << parent->name;
    return parent->ChildCount() == 1 ? parent->Child(0) : nullptr;
  }
  // The object must carry a PooledObject, since the result of the look-up is used unchecked.
  static bool Free(SceneObject* copy) { return !copy->Get<PooledObject>()->Used(); }
  SceneObject* Turret() { return OnlyChild(base); }
  SceneObject* GemOf(SceneObject* turret) { return OnlyChild(turret->FindChild("Mount")); }

  // Members are built in this order, so the capture is already listening when the runtime starts
  // and the scene loads.
  engine::LogCapture log{true};
  engine::Runtime runtime;
  engine::AssetDatabase db{PUFFBALL_TEST_FIXTURES "/toolkit/spawners"};
  SceneObject* container = nullptr;
  SceneObject* base = nullptr;
};

TEST_F(SpawnersTest, NestedSpawnersEachKeepOneActiveCopyAtTheirPlace) {
  SceneObject* turret = Turret();
  ASSERT_NE(turret, nullptr);
  EXPECT_EQ(turret->name, "Turret_0");
  EXPECT_TRUE(turret->ActiveInHierarchy());
  EXPECT_EQ(turret->GetTransform().Position(), Vec3(5, 0, 0));
  SceneObject* gem = GemOf(turret);
  ASSERT_NE(gem, nullptr);
  EXPECT_EQ(gem->name, "Gem_0");
  EXPECT_TRUE(gem->ActiveInHierarchy());
  // One unit above the turret at (5, 0, 0): the gem takes its place from the mount inside the
  // copy.
  EXPECT_EQ(gem->GetTransform().Position(), Vec3(5, 1, 0));

  PrefabSpawner::RecursiveSpawn(*base);
  EXPECT_EQ(GemOf(Turret()), gem);  // respawned from the pool, never a second copy
  EXPECT_EQ(log.CountLevel(LogLevel::Warning), 0);
}

TEST_F(SpawnersTest, SpawningAgainGivesTheCopyBackFirst) {
  auto* spawner = base->Get<PrefabSpawner>();
  SceneObject* first = Turret();
  // Moves and scales the copy so that a reset can be told from a copy that was left alone.
  first->GetTransform().SetLocalPosition(Vec3(0, 3, 0));
  first->GetTransform().SetLocalScale(Vec3(2.0f));
  spawner->Spawn();
  // Released before the request, so the pool hands the same copy back, reset in place.
  EXPECT_EQ(Turret(), first);
  EXPECT_EQ(first->GetTransform().LocalPosition(), Vec3(0.0f));
  EXPECT_EQ(first->GetTransform().LocalScale(), Vec3(1.0f));
  // An empty container means the released copy was the one taken again. A new copy would have left
  // the first one waiting here.
  EXPECT_EQ(container->ChildCount(), 0);
}

TEST_F(SpawnersTest, ReusedCopyRestartsItsSpawner) {
  SceneObject* turret = Turret();
  SceneObject* gem = GemOf(turret);
  // Only the turret is released by hand; the gem has to follow through the spawner inside the
  // turret.
  PoolsManager::ReleaseObject(turret);
  // The copy's spawner gave its own copy back with it.
  EXPECT_TRUE(Free(turret));
  EXPECT_TRUE(Free(gem));
  EXPECT_EQ(gem->Parent(), container);

  auto* prefab = db.LoadTemplate<engine::Transform>("templates/Turret.template.json");
  SceneObject* holder = SceneObject::Create("Holder");
  // Taken directly from the pool under a new holder, without the spawner on Base, so the gem's
  // return depends on the turret being reused and nothing else.
  engine::Transform* again = PoolsManager::InstantiatePrefab(
      prefab, &holder->GetTransform(), Vec3(0.0f), engine::Quat(0.0f, 0.0f, 0.0f, 0.0f), true);
  ASSERT_EQ(&again->Owner(), turret);
  EXPECT_EQ(GemOf(turret), gem);
  EXPECT_FALSE(Free(gem));
  EXPECT_TRUE(gem->ActiveInHierarchy());
  EXPECT_EQ(log.CountLevel(LogLevel::Warning), 0);
}

TEST_F(SpawnersTest, CleanTakesStrayChildrenButNotAMovedCopy) {
  auto* spawner = base->Get<PrefabSpawner>();
  // Held through a Ref so that the test can still ask about it once it is destroyed.
  engine::Ref<SceneObject> stray = SceneObject::Create("Stray", base);
  // Base has two children at this point, so the turret is fetched by index; the single-child
  // helper would fail.
  SceneObject* turret = base->Child(0);
  SceneObject* elsewhere = SceneObject::Create("Elsewhere");
  turret->SetParent(elsewhere);

  spawner->Spawn();
  runtime.Frame();
  EXPECT_TRUE(stray.IsDestroyed());
  EXPECT_EQ(turret->Parent(), elsewhere);
  EXPECT_FALSE(Free(turret));
  // The moved turret is still in use, so the pool has to make a second copy, numbered 1 after
  // Turret_0.
  EXPECT_EQ(Turret()->name, "Turret_1");
}

TEST_F(SpawnersTest, SpawnerWithoutTemplateLeavesItsChildren) {
  SceneObject* empty = Root("Empty spawner");
  empty->Get<PrefabSpawner>()->Spawn();
  runtime.Frame();
  EXPECT_EQ(OnlyChild(empty)->name, "Authored child");
}

TEST_F(SpawnersTest, DisableOnStartHidesItsObjectInTheFirstFrame) {
  EXPECT_TRUE(Root("Banner")->ActiveSelf());
  runtime.Frame();
  EXPECT_FALSE(Root("Banner")->ActiveSelf());
}

// Pooled Sparks release themselves after their delay each time they are taken, counting
// the clock they are told to.
class DelayedDestroyTest : public SpawnersTest {
 protected:
  // The settings go on the template before the copy is taken from it, and each call writes both,
  // so no test relies on what an earlier call left there.
  DelayedDestroy* Take(float delay, bool unscaled) {
    auto* prefab = db.LoadTemplate<DelayedDestroy>("templates/Spark.template.json");
    prefab->delay = delay;
    prefab->unscaledTime = unscaled;
    return PoolsManager::InstantiatePrefab(prefab, nullptr, Vec3(0.0f),
                                           engine::Quat(0.0f, 0.0f, 0.0f, 0.0f), true);
  }
};

TEST_F(DelayedDestroyTest, ReleasesToItsPoolAndRestartsWhenReused) {
  DelayedDestroy* spark = Take(0.1f, false);
  SceneObject* object = &spark->Owner();
  runtime.RunFrames(5);  // 0.083 s
  EXPECT_FALSE(Free(object));
  // Seven frames in all make about 0.117 s, just past the 0.1 s delay.
  runtime.RunFrames(2);
  EXPECT_TRUE(Free(object));
  EXPECT_EQ(object->Parent(), container);

  EXPECT_EQ(Take(0.1f, false), spark);
  // The same copy starts again from the full delay, not from the zero it had reached.
  EXPECT_FLOAT_EQ(spark->RemainingDelay(), 0.1f);
  runtime.RunFrames(5);
  EXPECT_FALSE(Free(object));
  runtime.RunFrames(2);
  EXPECT_TRUE(Free(object));
  EXPECT_EQ(log.CountLevel(LogLevel::Warning), 0);
}

TEST_F(DelayedDestroyTest, ZeroDelayReleasesInTheFirstFrame) {
  DelayedDestroy* spark = Take(0.0f, false);
  runtime.Frame();
  EXPECT_TRUE(Free(&spark->Owner()));
}

TEST_F(DelayedDestroyTest, UnscaledCountdownRunsWhileGameTimeStands) {
  DelayedDestroy* scaled = Take(0.1f, false);
  DelayedDestroy* unscaled = Take(0.1f, true);
  // A scale of zero stops game time while real time runs on. Ten frames are about 0.167 s, enough
  // for the unscaled delay of 0.1 s only.
  runtime.GetClock().scale = 0.0f;
  runtime.RunFrames(10);
  EXPECT_FALSE(Free(&scaled->Owner()));
  EXPECT_TRUE(Free(&unscaled->Owner()));
}

TEST_F(DelayedDestroyTest, OnAnObjectOutsideAnyPoolItDestroysIt) {
  engine::Ref<SceneObject> plain = SceneObject::Create("Plain");
  plain->Add<DelayedDestroy>()->delay = 0.05f;
  // Two frames are about 0.033 s, short of the 0.05 s delay; four are about 0.067 s and past it.
  runtime.RunFrames(2);
  EXPECT_FALSE(plain.IsDestroyed());
  runtime.RunFrames(2);
  EXPECT_TRUE(plain.IsDestroyed());
}

}  // namespace
}  // namespace toolkit_tests
