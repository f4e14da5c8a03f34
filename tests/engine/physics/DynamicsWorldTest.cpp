#include "engine/physics/DynamicsWorld.h"

#include <btBulletDynamicsCommon.h>
#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <vector>

// The world that keeps joints holding nothing out of the step must simulate exactly as Bullet's
// own world does: the same scene built in both, with kinematic chains' joints between the
// dynamic chains' ones, joints removed (which reorders Bullet's list) and chains switched
// between kinematic and dynamic, must give the same bodies to the bit after every step.

namespace {

constexpr int kChains = 6;
constexpr int kLinks = 5;

struct World {
  btDefaultCollisionConfiguration configuration;
  btCollisionDispatcher dispatcher{&configuration};
  btDbvtBroadphase broadphase;
  btSequentialImpulseConstraintSolver solver;
  std::unique_ptr<btDiscreteDynamicsWorld> world;
  btBoxShape floorShape{btVector3(50, 0.5f, 50)};
  btCapsuleShape linkShape{0.2f, 0.6f};
  std::unique_ptr<btCollisionObject> floor;
  std::vector<std::unique_ptr<btRigidBody>> bodies;
  std::vector<std::unique_ptr<btConeTwistConstraint>> joints;

  explicit World(bool ours) {
    if (ours)
      world = std::make_unique<engine::DynamicsWorld>(&dispatcher, &broadphase, &solver,
                                                      &configuration);
    else
      world = std::make_unique<btDiscreteDynamicsWorld>(&dispatcher, &broadphase, &solver,
                                                        &configuration);
    world->setGravity(btVector3(0, -9.81f, 0));
    floor = std::make_unique<btCollisionObject>();
    floor->setCollisionShape(&floorShape);
    floor->setWorldTransform(btTransform(btQuaternion::getIdentity(), btVector3(0, -0.5f, 0)));
    world->addCollisionObject(floor.get());
    // Links are made round the chains, so that the chains' bodies and joints lie interleaved
    // in Bullet's lists and the order joints are met in matters across islands.
    for (int link = 0; link < kLinks; ++link) {
      for (int chain = 0; chain < kChains; ++chain) {
        // Chains lean over so that they fold and tumble when they fall.
        const btVector3 at(1.5f * chain + 0.3f * link, 1.0f + 0.8f * link, 0.1f * link);
        btRigidBody::btRigidBodyConstructionInfo info(1.0f, nullptr, &linkShape,
                                                      btVector3(0.05f, 0.02f, 0.05f));
        info.m_startWorldTransform = btTransform(btQuaternion(0.1f * link, 0, 0.2f), at);
        auto body = std::make_unique<btRigidBody>(info);
        if (chain % 2 == 1) MakeKinematic(*body, true);
        world->addRigidBody(body.get());
        bodies.push_back(std::move(body));
        if (link == 0) continue;
        // A chain's second link is a hub the later ones hang from: the order its joints are
        // met in decides which body names the chain's island.
        btRigidBody& hub = Body(chain, link == 1 ? 0 : 1);
        btRigidBody& self = Body(chain, link);
        const btTransform pivot(btQuaternion::getIdentity(), at - btVector3(0, 0.4f, 0));
        auto joint = std::make_unique<btConeTwistConstraint>(
            hub, self, hub.getWorldTransform().inverse() * pivot,
            self.getWorldTransform().inverse() * pivot);
        joint->setLimit(0.6f, 0.6f, 0.3f);
        world->addConstraint(joint.get(), true);
        joints.push_back(std::move(joint));
      }
    }
  }

  btRigidBody& Body(int chain, int link) {
    return *bodies[static_cast<std::size_t>(link * kChains + chain)];
  }

  ~World() {
    for (auto& joint : joints)
      if (joint) world->removeConstraint(joint.get());
    for (auto& body : bodies) world->removeRigidBody(body.get());
    world->removeCollisionObject(floor.get());
  }

  static void MakeKinematic(btRigidBody& body, bool kinematic) {
    if (kinematic) {
      body.setMassProps(0, btVector3(0, 0, 0));
      body.setCollisionFlags(body.getCollisionFlags() | btCollisionObject::CF_KINEMATIC_OBJECT);
      body.setActivationState(DISABLE_DEACTIVATION);
    } else {
      body.setCollisionFlags(body.getCollisionFlags() & ~btCollisionObject::CF_KINEMATIC_OBJECT);
      body.setMassProps(1.0f, btVector3(0.05f, 0.02f, 0.05f));
      body.forceActivationState(ACTIVE_TAG);
    }
    body.updateInertiaTensor();
  }

  void SwitchChain(int chain, bool kinematic) {
    for (int link = 0; link < kLinks; ++link) {
      btRigidBody& body = Body(chain, link);
      world->removeRigidBody(&body);
      MakeKinematic(body, kinematic);
      world->addRigidBody(&body);
      if (auto* ours = dynamic_cast<engine::DynamicsWorld*>(world.get())) ours->BodyChanged(body);
    }
  }

  void RemoveJoint(std::size_t index) {
    world->removeConstraint(joints[index].get());
    joints[index].reset();
  }

  void MoveKinematic(int step) {
    for (int chain = 1; chain < kChains; chain += 2) {
      for (int link = 0; link < kLinks; ++link) {
        btRigidBody& body = Body(chain, link);
        if (!body.isKinematicObject()) continue;
        btTransform t = body.getWorldTransform();
        t.setOrigin(t.getOrigin() + btVector3(0.01f * (step % 7), 0, 0.005f));
        body.setWorldTransform(t);
      }
    }
  }
};

bool SameBits(const btTransform& a, const btTransform& b) {
  return std::memcmp(&a.getOrigin(), &b.getOrigin(), sizeof(btVector3)) == 0 &&
         std::memcmp(&a.getBasis(), &b.getBasis(), sizeof(btMatrix3x3)) == 0;
}

TEST(DynamicsWorld, SimulatesExactlyAsBulletsOwnWorld) {
  World theirs(false);
  World ours(true);
  auto& world = static_cast<engine::DynamicsWorld&>(*ours.world);
  const int allJoints = kChains * (kLinks - 1);
  EXPECT_EQ(world.JointCount(), allJoints);
  EXPECT_EQ(world.getNumConstraints(), allJoints / 2) << "the kinematic chains' hold nothing";

  const btScalar startHeight = ours.Body(0, 4).getWorldTransform().getOrigin().y();
  for (int step = 0; step < 240; ++step) {
    if (step == 40) {
      for (World* w : {&theirs, &ours}) {
        // Bullet moves its last joint, a kinematic chain's, into the place of a dynamic one's:
        // the joints that hold something keep their order. Then the last goes.
        w->RemoveJoint(2);
        w->RemoveJoint(22);
        w->SwitchChain(1, false);
      }
    }
    if (step == 80) {
      // Only joints that hold nothing move: the others keep their islands and order, but the
      // sort runs over a list one shorter.
      for (World* w : {&theirs, &ours}) w->RemoveJoint(15);
    }
    if (step == 120) {
      for (World* w : {&theirs, &ours}) {
        w->SwitchChain(2, true);
        w->SwitchChain(3, false);
        w->RemoveJoint(0);
        w->RemoveJoint(5);
      }
    }
    for (World* w : {&theirs, &ours}) {
      w->MoveKinematic(step);
      w->world->stepSimulation(0.02f, 0, 0.02f);
    }
    for (std::size_t i = 0; i < ours.bodies.size(); ++i) {
      ASSERT_TRUE(
          SameBits(ours.bodies[i]->getWorldTransform(), theirs.bodies[i]->getWorldTransform()))
          << "body " << i << " after step " << step;
      ASSERT_EQ(ours.bodies[i]->getIslandTag(), theirs.bodies[i]->getIslandTag())
          << "body " << i << " after step " << step;
    }
  }
  EXPECT_LT(ours.Body(0, 4).getWorldTransform().getOrigin().y(), startHeight - 1) << "it fell";
  // Chains 0, 1, 3 and 4 are dynamic now and hold 3, 4, 3 and 3 joints; 2 and 5 hold nothing.
  EXPECT_EQ(world.JointCount(), theirs.world->getNumConstraints());
  EXPECT_EQ(world.JointCount(), allJoints - 5);
  EXPECT_EQ(world.getNumConstraints(), 13);
}

}  // namespace
