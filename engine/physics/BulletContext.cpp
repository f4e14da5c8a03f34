#include "engine/physics/BulletContext.h"

#include <btBulletDynamicsCommon.h>

#include "engine/core/SceneObject.h"
#include "engine/physics/DynamicsWorld.h"
#include "engine/physics/Layers.h"

namespace engine {
namespace {

struct LayerFilter final : btOverlapFilterCallback {
  bool needBroadphaseCollision(btBroadphaseProxy* proxy0,
                               btBroadphaseProxy* proxy1) const override {
    const auto* a = static_cast<const btCollisionObject*>(proxy0->m_clientObject);
    const auto* b = static_cast<const btCollisionObject*>(proxy1->m_clientObject);
    if (a->isStaticOrKinematicObject() && b->isStaticOrKinematicObject()) return false;
    const auto* objectA = static_cast<const SceneObject*>(a->getUserPointer());
    const auto* objectB = static_cast<const SceneObject*>(b->getUserPointer());
    return !objectA || !objectB || Layers::Collide(objectA->Layer(), objectB->Layer());
  }
};

// Contacts beginning and ending take their manifolds and pair algorithms from these pools and
// reach the heap only once a pool is full. A hundred tumbling ragdolls of seven parts on a floor
// hold about 1,600 of each (bench_physics); a level holds far fewer.
constexpr int kManifoldPoolSize = 4096;
constexpr int kAlgorithmPoolSize = 4096;

btDefaultCollisionConstructionInfo PoolSizes() {
  btDefaultCollisionConstructionInfo info;
  info.m_defaultMaxPersistentManifoldPoolSize = kManifoldPoolSize;
  info.m_defaultMaxCollisionAlgorithmPoolSize = kAlgorithmPoolSize;
  return info;
}

}  // namespace

BulletContext::BulletContext()
    : filter_(std::make_unique<LayerFilter>()),
      configuration_(std::make_unique<btDefaultCollisionConfiguration>(PoolSizes())),
      dispatcher_(std::make_unique<btCollisionDispatcher>(configuration_.get())),
      broadphase_(std::make_unique<btDbvtBroadphase>()),
      solver_(std::make_unique<btSequentialImpulseConstraintSolver>()),
      world_(std::make_unique<DynamicsWorld>(dispatcher_.get(), broadphase_.get(), solver_.get(),
                                             configuration_.get())) {
  world_->getPairCache()->setOverlapFilterCallback(filter_.get());
  // Moved static colliders refresh their own boxes; sleeping bodies need none.
  world_->setForceUpdateAllAabbs(false);
}

BulletContext::~BulletContext() = default;

}  // namespace engine
