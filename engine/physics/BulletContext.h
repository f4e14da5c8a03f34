#pragma once

#include <memory>

class btBroadphaseInterface;
class btCollisionDispatcher;
class btConstraintSolver;
class btDefaultCollisionConfiguration;
struct btOverlapFilterCallback;

namespace engine {

class DynamicsWorld;

/// The Bullet objects behind a PhysicsSystem: configuration, dispatcher, broadphase, solver
/// and the dynamics world, with a pair filter that applies the layers' collision matrix and
/// skips pairs that cannot respond (static or kinematic on both sides). Every collision
/// object's user pointer is the SceneObject whose layer it carries.
class BulletContext {
 public:
  BulletContext();
  ~BulletContext();
  BulletContext(const BulletContext&) = delete;
  BulletContext& operator=(const BulletContext&) = delete;

  /// The dynamics world; owned here.
  DynamicsWorld& World() { return *world_; }

 private:
  std::unique_ptr<btOverlapFilterCallback> filter_;  // outlives the world that calls it
  std::unique_ptr<btDefaultCollisionConfiguration> configuration_;
  std::unique_ptr<btCollisionDispatcher> dispatcher_;
  std::unique_ptr<btBroadphaseInterface> broadphase_;
  std::unique_ptr<btConstraintSolver> solver_;
  std::unique_ptr<DynamicsWorld> world_;
};

}  // namespace engine
