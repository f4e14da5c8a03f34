#include "engine/core/TransformWatcher.h"

#include <gtest/gtest.h>

#include <memory>

#include "engine/core/Runtime.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "tests/engine/math/Approx.h"

namespace {

using engine::SceneObject;
using engine::Transform;
using engine::Vec3;

struct Counter final : engine::TransformWatcher {
  int moves = 0;
  void TransformMoved() override { ++moves; }
};

class TransformWatcherTest : public ::testing::Test {
 protected:
  engine::Runtime runtime;
  SceneObject* parent = SceneObject::Create("parent");
  SceneObject* child = SceneObject::Create("child", parent);
};

// A watcher hears of the first move after each read of the placement, its own or its
// ancestors', and of nothing until the next read: a watcher that reads whenever it catches up
// misses no move.
TEST_F(TransformWatcherTest, HearsOfTheFirstMoveAfterEachRead) {
  Counter watcher;
  Transform& watched = child->GetTransform();
  watched.AddWatcher(watcher);
  EXPECT_EQ(watcher.Watched(), &watched);
  (void)watched.Position();

  watched.SetLocalPosition(Vec3(1, 0, 0));
  EXPECT_EQ(watcher.moves, 1);
  parent->GetTransform().SetPosition(Vec3(0, 2, 0));
  watched.SetLocalRotation(engine::EulerToQuat(Vec3(0, 90, 0)));
  EXPECT_EQ(watcher.moves, 1) << "not read since the first move";

  EXPECT_TRUE(testutil::VecNear(watched.Position(), Vec3(1, 2, 0)));
  parent->GetTransform().SetPosition(Vec3(0, 3, 0));
  EXPECT_EQ(watcher.moves, 2) << "a parent's move reaches it";
  parent->GetTransform().SetLocalScale(Vec3(2));
  EXPECT_EQ(watcher.moves, 2);

  (void)watched.LossyScale();
  const std::uint64_t stamp = watched.ChangeStamp();
  (void)parent->GetTransform().Position();
  EXPECT_EQ(watcher.moves, 2) << "reads are no moves";
  EXPECT_EQ(watched.ChangeStamp(), stamp);

  watched.RemoveWatcher(watcher);
  watched.SetLocalPosition(Vec3(5, 0, 0));
  EXPECT_EQ(watcher.moves, 2);
  EXPECT_EQ(watcher.Watched(), nullptr);
}

TEST_F(TransformWatcherTest, SeveralWatchersAndMovingBetweenTransforms) {
  Counter a, b, c;
  Transform& own = child->GetTransform();
  own.AddWatcher(a);
  own.AddWatcher(b);
  own.AddWatcher(c);
  own.RemoveWatcher(b);  // from the middle of the list
  (void)own.Position();
  own.SetLocalPosition(Vec3(1, 0, 0));
  EXPECT_EQ(a.moves, 1);
  EXPECT_EQ(b.moves, 0);
  EXPECT_EQ(c.moves, 1);

  parent->GetTransform().AddWatcher(c);  // leaves the child's list first
  EXPECT_EQ(c.Watched(), &parent->GetTransform());
  (void)own.Position();
  own.SetLocalPosition(Vec3(2, 0, 0));
  EXPECT_EQ(a.moves, 2);
  EXPECT_EQ(c.moves, 1);
  parent->GetTransform().SetLocalPosition(Vec3(0, 1, 0));
  EXPECT_EQ(c.moves, 2);
  own.RemoveWatcher(c);  // not its transform: nothing happens
  EXPECT_EQ(c.Watched(), &parent->GetTransform());
}

// Either side may go first: a watcher that dies leaves the list, a transform that dies lets
// its watchers go.
TEST_F(TransformWatcherTest, EitherSideMayGoFirst) {
  auto early = std::make_unique<Counter>();
  Counter late;
  child->GetTransform().AddWatcher(*early);
  child->GetTransform().AddWatcher(late);
  early.reset();
  (void)child->GetTransform().Position();
  child->GetTransform().SetLocalPosition(Vec3(1, 0, 0));
  EXPECT_EQ(late.moves, 1);

  engine::DestroyNow(child);
  EXPECT_EQ(late.Watched(), nullptr);
}

}  // namespace
