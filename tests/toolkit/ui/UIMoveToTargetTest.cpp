/*
 * Checks a UI mover that carries its rect from its starting offset to that of a target rect.
 * MoveWorld supplies the runtime, canvas and target, and the tests advance time by running whole
 * frames of 0.1 s, so durations turn into frame counts. The first test follows one move through
 * delay, paused clock, travel and end event. The second runs a move on a pooled copy and checks
 * that its end hands the copy back for reuse.
 */
#include "toolkit/ui/UIMoveToTarget.h"

#include <gtest/gtest.h>

#include "engine/assets/Clone.h"
#include "engine/core/Runtime.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/ui/Canvas.h"
#include "toolkit/pooling/PooledObject.h"
#include "toolkit/pooling/PoolsManager.h"

namespace toolkit_tests {
namespace {

using Varn::LumoToolkit::UI::UIMoveToTarget;

// A canvas with a target rect at (400, 300) from its centre; frames of 0.1 s.
struct MoveWorld {
  engine::Runtime runtime{engine::RuntimeOptions{0.1}};
  engine::SceneObject* canvas = nullptr;
  engine::ui::Rect* target = nullptr;

  MoveWorld() {
    canvas = engine::SceneObject::Create("Canvas");
    canvas->Add<engine::ui::Canvas>();
    target = engine::SceneObject::Create("Target", canvas)->Add<engine::ui::Rect>();
    target->SetOffset(engine::Vec2(400.0f, 300.0f));
  }

  // With active false the object stays dormant while its fields are filled in, which matters
  // because activation starts a move at once.
  UIMoveToTarget* AddMover(engine::SceneObject* parent, bool active) {
    auto* object = engine::SceneObject::Create("Coin", parent, active);
    object->Add<engine::ui::Rect>();
    auto* mover = object->Add<UIMoveToTarget>();
    mover->target = target;
    mover->animDuration = 0.5f;
    mover->xCurve = engine::Curve::Linear(0, 0, 1, 1);
    mover->yCurve = engine::Curve::Linear(0, 0, 1, 1);
    return mover;
  }
};

TEST(UIMoveToTarget, MovesAlongItsCurvesInScaledTimeAndEndsOnce) {
  MoveWorld w;
  auto* mover = w.AddMover(w.canvas, false);
  mover->initialDelay = 0.2f;
  int done = 0;
  mover->onMoveDone.Add([&] { ++done; });
  mover->Owner().SetActive(true);  // activation starts a move
  mover->StartMove();              // ignored while it runs
  auto& rect = *mover->Get<engine::ui::Rect>();

  // Three frames make 0.3 s: one goes to the wait for the frame's end and two to the 0.2 s delay,
  // so the rect has not moved yet.
  w.runtime.RunFrames(3);  // the frame's end, then the delay
  EXPECT_EQ(rect.Offset(), engine::Vec2(0.0f));
  // Paused time holds the move.
  w.runtime.GetClock().scale = 0.0f;
  w.runtime.RunFrames(5);
  EXPECT_EQ(rect.Offset(), engine::Vec2(0.0f));
  w.runtime.GetClock().scale = 1.0f;
  w.runtime.RunFrames(2);
  const engine::Vec2 partway = rect.Offset();
  EXPECT_GT(partway.x, 0.0f);
  EXPECT_LT(partway.x, 400.0f);
  // Both curves are the same straight line, so x and y progress together and their ratio stays 300
  // / 400 = 0.75 at whatever moment is sampled.
  EXPECT_NEAR(partway.y / partway.x, 0.75f, 1e-4f);
  w.runtime.RunFrames(10);
  EXPECT_NEAR(rect.Offset().x, 400.0f, 1e-3f);
  EXPECT_NEAR(rect.Offset().y, 300.0f, 1e-3f);
  EXPECT_EQ(done, 1);
  EXPECT_FALSE(mover->Moving());

  // A move started after the end is a move of its own.
  mover->StartMove();
  // 1.2 s is enough for the 0.2 s delay and the 0.5 s animation to run again.
  w.runtime.RunFrames(12);
  EXPECT_EQ(done, 2);
}

TEST(UIMoveToTarget, PooledCopyGoesBackToItsPoolAtTheEnd) {
  MoveWorld w;
  auto* manager =
      engine::SceneObject::Create("Pools")->Add<Varn::LumoToolkit::Pooling::PoolsManager>();
  (void)manager;
  auto* templateRoot = engine::SceneObject::Create("CoinTemplate", w.canvas, false);
  templateRoot->Add<Varn::LumoToolkit::Pooling::PooledObject>();
  templateRoot->Add<engine::ui::Rect>();
  auto* prefab = templateRoot->Add<UIMoveToTarget>();
  prefab->target = w.target;
  prefab->animDuration = 0.3f;
  prefab->destroyOnEnd = true;
  prefab->xCurve = engine::Curve::Linear(0, 0, 1, 1);
  prefab->yCurve = engine::Curve::Linear(0, 0, 1, 1);

  auto* copy = Varn::LumoToolkit::Pooling::PoolsManager::InstantiatePrefab(
      prefab, &w.canvas->GetTransform());
  ASSERT_NE(copy, nullptr);
  int done = 0;
  copy->onMoveDone.Add([&] { ++done; });
  // Activation and the explicit StartMove lead to a single move, so the listener counts one end.
  copy->Owner().SetActive(true);
  copy->StartMove();
  w.runtime.RunFrames(10);
  EXPECT_EQ(done, 1);
  EXPECT_FALSE(copy->Owner().ActiveSelf());
  // The next pop takes the same copy again.
  auto* again = Varn::LumoToolkit::Pooling::PoolsManager::InstantiatePrefab(
      prefab, &w.canvas->GetTransform());
  EXPECT_EQ(again, copy);
}

}  // namespace
}  // namespace toolkit_tests
