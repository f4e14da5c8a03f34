/*
 * Checks that local and world placement agree through the setters, parent chains, reparenting and
 * zero scale. World placement is cached, so reads matter as much as moves: a read leaves a
 * transform clean, and a later move of an ancestor must make it dirty again. The tests of the
 * cache therefore choose with care what is read before each move. Small trees have their expected
 * values worked out by hand, while the random test compares with WorldFromScratch, which uses
 * local values alone.
 */
#include "engine/core/Transform.h"

#include <gtest/gtest.h>

#include <random>
#include <vector>

#include "engine/core/Runtime.h"
#include "engine/core/SceneObject.h"
#include "tests/engine/math/Approx.h"

namespace {

using engine::EulerToQuat;
using engine::Quat;
using engine::SceneObject;
using engine::Transform;
using engine::Vec3;
using testutil::SameRotation;
using testutil::VecNear;

class TransformTest : public ::testing::Test {
 protected:
  // Position, Euler angles in degrees and scale are all set after the object has its parent, so
  // they are relative to that parent, or to the world when there is none.
  static Transform& Make(const char* name, Vec3 position, Vec3 euler, Vec3 scale,
                         Transform* parent = nullptr) {
    SceneObject* object = SceneObject::Create(name, parent ? &parent->Owner() : nullptr);
    Transform& t = object->GetTransform();
    t.SetLocalPosition(position);
    t.SetLocalEuler(euler);
    t.SetLocalScale(scale);
    return t;
  }

  engine::Runtime runtime;
};

TEST_F(TransformTest, AxesAndEulerFollowTheParent) {
  // A yaw of 90 degrees turns +z into +x and +x into -z, so the child's local (0, 0, 1) lands at
  // (1, 0, 0) and its axes turn likewise.
  Transform& parent = Make("parent", {0, 0, 0}, {0, 90, 0}, {1, 1, 1});
  Transform& child = Make("child", {0, 0, 1}, {0, 0, 0}, {1, 1, 1}, &parent);
  EXPECT_TRUE(VecNear(child.Position(), {1, 0, 0}));
  EXPECT_TRUE(VecNear(child.Forward(), {1, 0, 0}));
  EXPECT_TRUE(VecNear(child.Right(), {0, 0, -1}));
  EXPECT_TRUE(VecNear(child.Up(), {0, 1, 0}));

  child.SetEuler({30, 135, 0});
  EXPECT_TRUE(VecNear(child.Euler(), {30, 135, 0}, 1e-3f));
  // The world yaw of 135 less the parent's 90 leaves a local yaw of 45.
  EXPECT_TRUE(VecNear(child.LocalEuler(), {30, 45, 0}, 1e-3f));
  child.SetLocalEuler({-10, 370, 0});
  // Angles read back within one turn: -10 becomes 350 and 370 becomes 10. The parent's 90 then
  // makes the world yaw 100.
  EXPECT_TRUE(VecNear(child.LocalEuler(), {350, 10, 0}, 1e-3f));
  EXPECT_TRUE(VecNear(child.Euler(), {350, 100, 0}, 1e-3f));
}

TEST_F(TransformTest, ZeroLengthRotationIsTheIdentity) {
  Transform& parent = Make("parent", {1, 2, 3}, {20, 70, 10}, {1, 1, 1});
  Transform& child = Make("child", {0, 0, 0}, {5, 5, 5}, {1, 1, 1}, &parent);
  const Quat zero(0, 0, 0, 0);

  // Each of the four rotation setters gets the zero quaternion in turn. The Euler angles go back
  // to 5 in between, so a setter that merely ignored the value would fail. World setters are
  // compared with a tolerance because the result passes through the parent's rotation.
  child.SetLocalRotation(zero);
  EXPECT_EQ(child.LocalRotation(), engine::IdentityQuat());
  child.SetLocalEuler({5, 5, 5});
  child.SetLocalPositionAndRotation({1, 0, 0}, zero);
  EXPECT_EQ(child.LocalRotation(), engine::IdentityQuat());
  child.SetLocalEuler({5, 5, 5});
  child.SetRotation(zero);
  EXPECT_TRUE(SameRotation(child.Rotation(), engine::IdentityQuat()));
  child.SetLocalEuler({5, 5, 5});
  child.SetPositionAndRotation({4, 4, 4}, zero);
  EXPECT_TRUE(SameRotation(child.Rotation(), engine::IdentityQuat()));
  EXPECT_TRUE(VecNear(child.Position(), {4, 4, 4}));
}

TEST_F(TransformTest, LookAtTurnsForwardToTheTarget) {
  struct Case {
    Vec3 from;
    Vec3 target;
  };
  const Case cases[] = {
      {{0, 0, 0}, {5, 0, 0}},  {{0, 0, 0}, {0, 0, -2}},
      {{1, 2, 3}, {-4, 6, 1}}, {{0, 5, 0}, {0, 0, 0}},  // straight down
      {{0, 0, 0}, {0, 3, 0}},                           // straight up
  };
  Transform& parent = Make("parent", {3, 0, 0}, {10, 50, 20}, {2, 2, 2});
  // The same cases run on a root and on a child of a turned, scaled parent, where the world
  // rotation that is found must still be converted to a local one.
  for (Transform* t :
       {&Make("root", {}, {}, {1, 1, 1}), &Make("child", {}, {}, {1, 1, 1}, &parent)}) {
    for (const Case& c : cases) {
      SCOPED_TRACE(testutil::Show(c.target));
      t->SetPosition(c.from);
      t->LookAt(c.target);
      EXPECT_TRUE(VecNear(t->Forward(), glm::normalize(c.target - c.from)));
      EXPECT_NEAR(glm::dot(t->Up(), t->Forward()), 0.0f, 1e-5f);
      EXPECT_TRUE(VecNear(glm::cross(t->Up(), t->Forward()), t->Right()));
      // Forward alone leaves the roll open; an up axis that never points below the horizon rules
      // out an upside-down result. For the two vertical targets it is level, hence the small
      // allowance.
      EXPECT_GE(t->Up().y, -1e-5f);
    }
  }
  Transform& still = Make("still", {1, 1, 1}, {10, 20, 30}, {1, 1, 1});
  const Quat before = still.Rotation();
  // A target at the transform's own position gives no direction, so the rotation must stay exactly
  // as it was.
  still.LookAt({1, 1, 1});
  EXPECT_EQ(still.Rotation(), before);
}

TEST_F(TransformTest, SetParentKeepsWorldOrLocalPlacement) {
  for (bool keepWorld : {true, false}) {
    SCOPED_TRACE(keepWorld ? "keep world" : "keep local");
    // The parent's scale is uniform so that a turned child can keep its world scale of (1, 2, 3);
    // an uneven one would shear it.
    Transform& parent = Make("parent", {1, 2, 3}, {10, 40, 0}, {2, 2, 2});
    Transform& child = Make("child", {4, -1, 2}, {20, 30, 40}, {1, 2, 3});
    const Quat rotation = child.Rotation();

    child.SetParent(&parent, keepWorld);
    ASSERT_EQ(child.Parent(), &parent);
    if (keepWorld) {
      EXPECT_TRUE(VecNear(child.Position(), {4, -1, 2}));
      EXPECT_TRUE(SameRotation(child.Rotation(), rotation));
      EXPECT_TRUE(VecNear(child.LossyScale(), {1, 2, 3}));
    } else {
      EXPECT_TRUE(VecNear(child.LocalPosition(), {4, -1, 2}));
      EXPECT_TRUE(SameRotation(child.LocalRotation(), rotation));
      EXPECT_TRUE(VecNear(child.LocalScale(), {1, 2, 3}));
      EXPECT_TRUE(VecNear(child.Position(), parent.TransformPoint({4, -1, 2})));
      EXPECT_TRUE(SameRotation(child.Rotation(), parent.Rotation() * rotation));
    }

    const Vec3 world = child.Position();
    const Quat worldRotation = child.Rotation();
    // Detaching keeps the world placement in both rounds, also where the child had just taken a
    // new one from its parent.
    child.SetParent(nullptr, true);
    EXPECT_EQ(child.Parent(), nullptr);
    EXPECT_TRUE(VecNear(child.Position(), world));
    EXPECT_TRUE(SameRotation(child.Rotation(), worldRotation));
  }
}

// Three levels with rotation and non-uniform scale: every way in and out must agree.
TEST_F(TransformTest, WorldAndLocalRoundTripThroughParents) {
  Transform& root = Make("root", {1, -2, 3}, {15, 60, -20}, {1, 2, 0.5f});
  Transform& mid = Make("mid", {0.5f, 1, -1}, {-30, 10, 45}, {3, 1, 1});
  mid.SetParent(&root, false);
  Transform& leaf = Make("leaf", {2, 0, 1}, {5, -80, 12}, {1, 1, 2}, &mid);

  const Vec3 points[] = {{0, 0, 0}, {1, 2, 3}, {-4, 0.5f, 7}};
  for (const Vec3& p : points) {
    EXPECT_TRUE(VecNear(leaf.InverseTransformPoint(leaf.TransformPoint(p)), p, 1e-3f));
    EXPECT_TRUE(VecNear(leaf.TransformPoint(leaf.InverseTransformPoint(p)), p, 1e-3f));
    EXPECT_TRUE(VecNear(leaf.InverseTransformDirection(leaf.TransformDirection(p)), p));
    // Moving the leaf to each point in turn makes the next point's round trips start from a
    // different placement.
    leaf.SetPosition(p);
    EXPECT_TRUE(VecNear(leaf.Position(), p, 1e-3f));
    // The leaf's local position is a point in mid's space, so mid alone must carry it back to p.
    EXPECT_TRUE(VecNear(mid.TransformPoint(leaf.LocalPosition()), p, 1e-3f));
  }
  EXPECT_TRUE(VecNear(leaf.Position(), Vec3(leaf.LocalToWorld() * engine::Vec4(0, 0, 0, 1))));
  EXPECT_TRUE(VecNear(Vec3(leaf.WorldToLocal() * engine::Vec4(leaf.Position(), 1)), Vec3(0)));

  const Quat q = EulerToQuat({33, 120, -7});
  leaf.SetRotation(q);
  EXPECT_TRUE(SameRotation(leaf.Rotation(), q));
  // Rotations combine without the scales, so even under uneven scaling the parent's rotation times
  // the local one gives q.
  EXPECT_TRUE(SameRotation(mid.Rotation() * leaf.LocalRotation(), q));
  EXPECT_TRUE(VecNear(leaf.Forward(), q * Vec3(0, 0, 1)));
}

// World placement is cached: every change above must reach the leaf, including reparenting.
TEST_F(TransformTest, CachedWorldPlacementFollowsAncestors) {
  Transform& root = Make("root", {0, 0, 0}, {0, 0, 0}, {1, 1, 1});
  Transform& mid = Make("mid", {0, 0, 1}, {0, 0, 0}, {1, 1, 1}, &root);
  Transform& leaf = Make("leaf", {0, 0, 1}, {0, 0, 0}, {1, 1, 1}, &mid);
  Transform& other = Make("other", {10, 0, 0}, {0, 0, 0}, {1, 1, 1});

  EXPECT_TRUE(VecNear(leaf.Position(), {0, 0, 2}));
  std::uint64_t stamp = leaf.ChangeStamp();
  root.SetLocalPosition({1, 0, 0});
  EXPECT_TRUE(VecNear(leaf.Position(), {1, 0, 2}));
  EXPECT_GT(leaf.ChangeStamp(), stamp);
  stamp = leaf.ChangeStamp();
  root.SetLocalEuler({0, 90, 0});  // mid and leaf already clean: both go dirty again
  // Nothing has read the leaf's position since the root turned: the stamp by itself must show the
  // change.
  EXPECT_GT(leaf.ChangeStamp(), stamp);
  mid.SetLocalScale({2, 2, 2});
  // The root at (1, 0, 0) turns mid's offset to +x, putting mid at (2, 0, 0); mid's scale doubles
  // the leaf's offset, giving (4, 0, 0).
  EXPECT_TRUE(VecNear(leaf.Position(), {4, 0, 0}));
  EXPECT_TRUE(VecNear(mid.Position(), {2, 0, 0}));

  leaf.SetParent(&other, false);
  EXPECT_TRUE(VecNear(leaf.Position(), {10, 0, 1}));
  // The old root is no longer an ancestor, so its move must leave the leaf alone.
  root.SetLocalPosition({0, 0, 0});
  EXPECT_TRUE(VecNear(leaf.Position(), {10, 0, 1}));
  other.SetLocalPosition({0, 5, 0});
  EXPECT_TRUE(VecNear(leaf.Position(), {0, 5, 1}));

  // Back below mid, which had no children left, beside a sibling that then goes: the moves of
  // mid still reach it.
  leaf.SetParent(&mid, false);
  Transform& sibling = Make("sibling", {0, 1, 0}, {0, 0, 0}, {1, 1, 1}, &mid);
  // With the root back at the origin, mid is at (1, 0, 0) and the leaf two further on. This read
  // also leaves the leaf clean, so mid's next move has something to make dirty.
  EXPECT_TRUE(VecNear(leaf.Position(), {3, 0, 0}));
  (void)sibling.Position();
  engine::DestroyNow(&sibling.Owner());
  mid.SetLocalPosition({0, 0, 3});
  EXPECT_TRUE(VecNear(leaf.Position(), {5, 0, 0}));
  EXPECT_EQ(leaf.Parent(), &mid);
  leaf.SetParent(nullptr, true);
  EXPECT_EQ(leaf.Parent(), nullptr);
  // Once detached, the leaf must stay at (5, 0, 0) whatever mid does.
  mid.SetLocalPosition({0, 0, 0});
  EXPECT_TRUE(VecNear(leaf.Position(), {5, 0, 0}));
}

// Children reordered, taken out from the middle and added again: a move of the parent still
// reaches every child it holds, and none it let go.
TEST_F(TransformTest, ParentMovesReachChildrenAfterReordering) {
  Transform& root = Make("root", {0, 0, 0}, {0, 0, 0}, {1, 1, 1});
  Transform* kids[4];
  for (int i = 0; i < 4; ++i)
    kids[i] = &Make("kid", {static_cast<float>(i), 0, 0}, {0, 0, 0}, {1, 1, 1}, &root);
  // The order goes from 0 1 2 3 to 3 0 1 2, then 3 1 0 2; taking out 1 and destroying 2 leaves 3
  // 0, and late joins at the end.
  kids[3]->Owner().SetSiblingIndex(0);
  kids[0]->Owner().SetSiblingIndex(2);
  kids[1]->SetParent(nullptr, true);
  engine::DestroyNow(&kids[2]->Owner());
  Transform& late = Make("late", {0, 2, 0}, {0, 0, 0}, {1, 1, 1}, &root);
  // All are read so that they are clean before the root moves. Kid 2 is left out because it has
  // been destroyed.
  for (Transform* t : {kids[0], kids[1], kids[3], &late}) (void)t->Position();

  root.SetLocalPosition({0, 0, 5});
  EXPECT_TRUE(VecNear(kids[0]->Position(), {0, 0, 5}));
  EXPECT_TRUE(VecNear(kids[3]->Position(), {3, 0, 5}));
  EXPECT_TRUE(VecNear(late.Position(), {0, 2, 5}));
  EXPECT_TRUE(VecNear(kids[1]->Position(), {1, 0, 0}));
  ASSERT_EQ(root.ChildCount(), 3);
  EXPECT_EQ(root.Child(0), kids[3]);
  EXPECT_EQ(root.Child(1), kids[0]);
  EXPECT_EQ(root.Child(2), &late);
}

// A parent with more children than one word of clean marks: those read clean on either side of
// the 64th, moved across it by a reorder, and left dirty all follow the parent's move.
TEST_F(TransformTest, ParentMovesReachEveryChildOfAWideParent) {
  Transform& root = Make("root", {0, 0, 0}, {0, 0, 0}, {1, 1, 1});
  std::vector<Transform*> kids;
  for (int i = 0; i < 70; ++i)
    kids.push_back(&Make("kid", {static_cast<float>(i), 0, 0}, {0, 0, 0}, {1, 1, 1}, &root));
  // Every third child is read, so 66 is clean and 2 is still dirty when they change places below.
  for (int i = 0; i < 70; i += 3) (void)kids[static_cast<std::size_t>(i)]->Position();
  kids[66]->Owner().SetSiblingIndex(1);  // clean, into the first word
  kids[2]->Owner().SetSiblingIndex(69);  // dirty, past it
  (void)kids[2]->Position();             // and clean there
  // The first move meets a mix of clean and dirty children; its checks read them all, so the
  // second meets only clean ones.
  for (int move = 1; move <= 2; ++move) {
    root.SetLocalPosition({0, 0, static_cast<float>(move)});
    for (int i = 0; i < 70; ++i)
      ASSERT_TRUE(VecNear(kids[static_cast<std::size_t>(i)]->Position(),
                          {static_cast<float>(i), 0, static_cast<float>(move)}))
          << "child " << i << ", move " << move;
  }
}

// World placement from the local ones alone, walking up the parents: what the cache must agree
// with.
Vec3 WorldFromScratch(const Transform& t, Vec3 local = Vec3(0)) {
  // Scale comes first, then rotation, then position. With scale 2, yaw 90 and position (1, 0, 0),
  // the point (0, 0, 1) becomes (0, 0, 2), (2, 0, 0) and then (3, 0, 0), which is handed on to the
  // parent.
  const Vec3 inParent = t.LocalRotation() * (t.LocalScale() * local) + t.LocalPosition();
  return t.Parent() ? WorldFromScratch(*t.Parent(), inParent) : inParent;
}

// Moves, reads and reparenting in a random order leave every mix of clean and dirty transforms
// in a small tree: whatever was read or left unread, every read sees its ancestors' moves.
TEST_F(TransformTest, ReadsAgreeWithTheHierarchyAfterAnyMixOfMovesAndReparenting) {
  // Seven nodes form a binary tree: 1 and 2 hang under 0, 3 and 4 under 1, 5 and 6 under 2.
  std::vector<Transform*> all{&Make("root", {0, 0, 0}, {0, 0, 0}, {1, 1, 1})};
  for (int i = 1; i < 7; ++i)
    all.push_back(&Make("node", {1, 0, 0}, {0, 30, 0}, {1, 1, 1}, all[(i - 1) / 2]));
  // The fixed seed makes a given build repeat the same steps, so a reported step number can be
  // reached again.
  std::mt19937 random(11);
  auto pick = [&] { return all[random() % all.size()]; };
  for (int op = 0; op < 600; ++op) {
    Transform& t = *pick();
    switch (random() % 4) {
      case 0:
        t.SetLocalPosition(Vec3(static_cast<float>(random() % 5), 0, 1));
        break;
      case 1:
        t.SetLocalEuler(Vec3(0, static_cast<float>(random() % 360), 0));
        break;
      case 2: {
        Transform* parent = pick();
        bool below = false;  // no parent below itself
        // The walk starts at the candidate itself, so picking t as its own parent is caught too. A
        // loop in the hierarchy would leave walks up the parents, such as WorldFromScratch,
        // without an end.
        for (Transform* p = parent; p; p = p->Parent()) below = below || p == &t;
        if (!below) t.SetParent(random() % 3 == 0 ? nullptr : parent, random() % 2 == 0);
        break;
      }
      default:
        // Only the picked transform is read, and the others stay as clean or dirty as earlier
        // steps left them.
        ASSERT_TRUE(VecNear(t.Position(), WorldFromScratch(t), 1e-3f)) << "step " << op;
    }
  }
}

// Objects scaled to nothing (a pop-in animation's first frame) must not poison their children.
TEST_F(TransformTest, ZeroScaledParentKeepsChildrenFinite) {
  Transform& parent = Make("parent", {0, 0, 0}, {0, 0, 0}, {2, 0, 2});
  Transform& child = Make("child", {0, 0, 0}, {0, 0, 0}, {1, 1, 1}, &parent);
  child.SetPosition({4, 7, 6});
  EXPECT_TRUE(engine::IsFinite(child.LocalPosition()));
  // On x and z the scale divides out, 4 / 2 and 6 / 2. Nothing can undo a scale of 0 on y, so the
  // local value is 0 and the world height of 7 is lost.
  EXPECT_TRUE(VecNear(child.LocalPosition(), {2, 0, 3}));
  EXPECT_TRUE(VecNear(child.Position(), {4, 0, 6}));
  EXPECT_TRUE(engine::IsFinite(child.InverseTransformPoint({1, 1, 1})));

  Transform& loose = Make("loose", {1, 2, 3}, {0, 30, 0}, {1, 1, 1});
  // Keeping the world placement needs the same division for position and scale; both must stay
  // finite, and only the height of 2 is given up.
  loose.SetParent(&parent, true);
  EXPECT_TRUE(engine::IsFinite(loose.LocalPosition()));
  EXPECT_TRUE(engine::IsFinite(loose.LocalScale()));
  EXPECT_TRUE(VecNear(loose.Position(), {1, 0, 3}));
}

}  // namespace
