/*
 * Steps a physics scene and checks which trigger contacts are reported, to whom and in what order.
 * The fixture's helpers build trigger boxes and kinematic capsules whose Recorder components write
 * "receiver<other" into one journal. A test places or moves objects, runs some steps and compares
 * that journal. It is never cleared within a test, so later counts include the earlier entries.
 */
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "tests/engine/physics/PhysicsTestHelpers.h"

namespace {

using engine::Collider;
using engine::RigidBody;
using engine::Vec3;
using physics_test::PhysicsScene;

// Records the calls, in order, into a shared journal.
class Recorder : public engine::Component {
 public:
  explicit Recorder(std::vector<std::string>* journal) : journal_(journal) {}
  void OnTriggerEntered(Collider& other) override {
    journal_->push_back(Owner().name + "<" + other.Owner().name);
  }

 private:
  // Not owned. Recorders on different objects point to the same journal, which is what makes the
  // order between the two sides visible.
  std::vector<std::string>* journal_;
};

class Triggers : public ::testing::Test {
 protected:
  PhysicsScene scene;
  std::vector<std::string> journal;

  engine::SceneObject* Zone(const std::string& name, Vec3 position) {
    auto* zone = PhysicsScene::Spawn(name, position);
    PhysicsScene::Box(zone, Vec3(2))->SetTrigger(true);
    zone->Add<Recorder>(&journal);
    return zone;
  }
  engine::SceneObject* Walker(const std::string& name, Vec3 position) {
    auto* walker = PhysicsScene::Spawn(name, position);
    PhysicsScene::Capsule(walker, 0.3f, 1.8f);
    walker->Add<RigidBody>()->SetKinematic(true);
    walker->Add<Recorder>(&journal);
    return walker;
  }
};

TEST_F(Triggers, AKinematicBodyMovedInReportsOncePerBeginningToBothSides) {
  Zone("zone", Vec3(0));
  auto* walker = Walker("walker", Vec3(-5, 0, 0));
  scene.Steps(3);
  EXPECT_TRUE(journal.empty());

  walker->GetTransform().SetPosition(Vec3(-0.5f, 0, 0));
  scene.Steps(1);
  EXPECT_EQ(journal, (std::vector<std::string>{"zone<walker", "walker<zone"}));
  scene.Steps(5);
  walker->GetTransform().SetPosition(Vec3(0.5f, 0, 0));
  scene.Steps(5);
  EXPECT_EQ(journal.size(), 2u) << "staying inside reports nothing more";

  walker->GetTransform().SetPosition(Vec3(5, 0, 0));
  // A step has to run while the two are apart, so that the pair ends and the move back counts as a
  // new beginning: 2 entries plus 2 more make 4.
  scene.Steps(1);
  walker->GetTransform().SetPosition(Vec3(0, 0, 0));
  scene.Steps(1);
  EXPECT_EQ(journal.size(), 4u) << "meeting again reports again";
}

TEST_F(Triggers, ADynamicBodyFallingInReports) {
  Zone("zone", Vec3(0, 0, 0));
  auto* ball = PhysicsScene::Spawn("ball", Vec3(0, 5, 0));
  PhysicsScene::Sphere(ball, 0.3f);
  ball->Add<RigidBody>();
  ball->Add<Recorder>(&journal);
  // The ball must drop more than 7 units, from y = 5 to below -2, so it passes right through the
  // zone. Two entries after that also mean that leaving reports nothing.
  scene.Steps(60);
  EXPECT_EQ(journal, (std::vector<std::string>{"zone<ball", "ball<zone"}));
  EXPECT_LT(ball->GetTransform().Position().y, -2.0f) << "a trigger stops nothing";
}

TEST_F(Triggers, PairsNeedABodyAndLayersThatCollide) {
  Zone("zone", Vec3(0));
  // The post overlaps the zone, but neither has a RigidBody, so they stay silent through every
  // step of this test.
  auto* post = PhysicsScene::Spawn("post", Vec3(0.5f, 0, 0));  // static, no body
  PhysicsScene::Box(post, Vec3(0.2f));
  post->Add<Recorder>(&journal);
  auto* walker = Walker("walker", Vec3(-0.5f, 0, 0));
  walker->SetLayer(engine::Layers::Index("Enemy"));
  engine::Layers::SetCollide(0, engine::Layers::Index("Enemy"), false);
  scene.Steps(3);
  EXPECT_TRUE(journal.empty());
  // Nobody has moved since the last step: allowing the layers to collide is enough for the
  // standing overlap to begin a pair.
  engine::Layers::SetCollide(0, engine::Layers::Index("Enemy"), true);
  scene.Steps(1);
  EXPECT_EQ(journal, (std::vector<std::string>{"zone<walker", "walker<zone"}));
}

// Reporting once for each trigger would give four entries; as one pair, each side hears once.
TEST_F(Triggers, TwoTriggersMakeOnePair) {
  Zone("a", Vec3(0));
  auto* b = Zone("b", Vec3(5, 0, 0));
  b->Add<RigidBody>()->SetKinematic(true);
  b->GetTransform().SetPosition(Vec3(1, 0, 0));
  scene.Steps(2);
  EXPECT_EQ(journal, (std::vector<std::string>{"a<b", "b<a"}));
}

TEST_F(Triggers, CollidersOfOneBodyDoNotTriggerEachOther) {
  auto* rig = Walker("rig", Vec3(0));
  // The sensor is a child of the rig without a RigidBody of its own, so its sphere counts as part
  // of the rig's body and its overlap with the capsule is ignored.
  auto* sensor = PhysicsScene::Spawn("sensor", Vec3(0), rig);
  PhysicsScene::Sphere(sensor, 1.0f)->SetTrigger(true);
  sensor->Add<Recorder>(&journal);
  scene.Steps(3);
  EXPECT_TRUE(journal.empty());
}

class Thrower : public engine::Component {
 public:
  void OnTriggerEntered(Collider&) override { throw std::runtime_error("boom"); }
};

class Destroyer : public engine::Component {
 public:
  void OnTriggerEntered(Collider& other) override { engine::DestroyNow(&other.Owner()); }
};

TEST_F(Triggers, AFaultyReceiverIsLoggedAndTheOthersStillHear) {
  auto* zone = PhysicsScene::Spawn("zone", Vec3(0));
  PhysicsScene::Box(zone, Vec3(2))->SetTrigger(true);
  zone->Add<Thrower>();
  // Shares its object with the Thrower, so its entry shows that the exception ended only that one
  // call.
  zone->Add<Recorder>(&journal);
  Walker("walker", Vec3(0));
  engine::LogCapture log(true);
  scene.Steps(1);
  EXPECT_EQ(journal, (std::vector<std::string>{"zone<walker", "walker<zone"}));
  EXPECT_TRUE(log.HasContaining(engine::LogLevel::Error, "threw in OnTriggerEntered: boom"));
}

TEST_F(Triggers, AReceiverMayDestroyTheOtherSide) {
  auto* zone = PhysicsScene::Spawn("zone", Vec3(0));
  PhysicsScene::Box(zone, Vec3(2))->SetTrigger(true);
  zone->Add<Destroyer>();
  zone->Add<Recorder>(&journal);
  Walker("first", Vec3(0));
  Walker("second", Vec3(0.2f, 0, 0));
  scene.Steps(2);
  EXPECT_TRUE(journal.empty()) << "the other side is gone before anyone else hears of it";
  // Each walker brought a body and a collider, the zone just a collider, so 0 and 1 mean that both
  // walkers are gone and the zone remains.
  EXPECT_EQ(scene.world.BodyCount(), 0);
  EXPECT_EQ(scene.world.ColliderCount(), 1);
}

}  // namespace
