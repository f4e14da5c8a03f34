#include "engine/physics/DynamicsWorld.h"

#include <BulletCollision/BroadphaseCollision/btDbvtBroadphase.h>
#include <btBulletDynamicsCommon.h>

namespace engine {
namespace {

// The island a joint is solved with: its first body's, or its second's when the first is in
// none (static or kinematic bodies are in no island: -1).
int IslandOf(const btTypedConstraint& constraint) {
  const int first = constraint.getRigidBodyA().getIslandTag();
  return first >= 0 ? first : constraint.getRigidBodyB().getIslandTag();
}

// Asks for the first `bytes` of `object` ahead of its use.
void PrefetchBytes(const void* object, std::size_t bytes) {
  const char* start = static_cast<const char*>(object);
  for (std::size_t offset = 0; offset < bytes; offset += 64) __builtin_prefetch(start + offset);
}

}  // namespace

DynamicsWorld::DynamicsWorld(btDispatcher* dispatcher, btBroadphaseInterface* broadphase,
                             btConstraintSolver* solver, btCollisionConfiguration* configuration)
    : btDiscreteDynamicsWorld(dispatcher, broadphase, solver, configuration) {}

DynamicsWorld::~DynamicsWorld() = default;

bool DynamicsWorld::Inert(const btTypedConstraint& constraint) {
  return constraint.getRigidBodyA().isStaticOrKinematicObject() &&
         constraint.getRigidBodyB().isStaticOrKinematicObject();
}

void DynamicsWorld::addConstraint(btTypedConstraint* constraint,
                                  bool disableCollisionsBetweenLinkedBodies) {
  // As Bullet's own: appended to the list, and the bodies told to leave each other alone.
  constraint->setUserConstraintId(all_.size());
  const bool inert = Inert(*constraint);
  all_.push_back(Joint{constraint, inert});
  // The step's list stays true between steps (its order is mended before the next one).
  if (!inert) m_constraints.push_back(constraint);
  if (disableCollisionsBetweenLinkedBodies) {
    constraint->getRigidBodyA().addConstraintRef(constraint);
    constraint->getRigidBodyB().addConstraintRef(constraint);
  }
  heldDirty_ = true;
  sortedValid_ = false;
}

void DynamicsWorld::removeConstraint(btTypedConstraint* constraint) {
  // As Bullet's own: the last joint takes the place of the one that goes.
  const int index = constraint->getUserConstraintId();
  if (index >= 0 && index < all_.size() && all_[index].constraint == constraint) {
    const int last = all_.size() - 1;
    all_.swap(index, last);
    all_[index].constraint->setUserConstraintId(index);
    all_.pop_back();
    constraint->setUserConstraintId(-1);
    m_constraints.remove(constraint);
    heldDirty_ = true;
    sortedValid_ = false;
  }
  constraint->getRigidBodyA().removeConstraintRef(constraint);
  constraint->getRigidBodyB().removeConstraintRef(constraint);
}

void DynamicsWorld::BodyChanged(btRigidBody& body) {
  // The joints added with collisions disabled are the ones the body keeps a reference to;
  // the engine adds every joint that way.
  for (int i = 0; i < body.getNumConstraintRefs(); ++i) {
    const btTypedConstraint* constraint = body.getConstraintRef(i);
    const int index = constraint->getUserConstraintId();
    if (index < 0 || index >= all_.size() || all_[index].constraint != constraint) continue;
    const bool inert = Inert(*constraint);
    if (all_[index].inert == inert) continue;
    all_[index].inert = inert;
    if (inert)
      m_constraints.remove(all_[index].constraint);
    else
      m_constraints.push_back(all_[index].constraint);
    heldDirty_ = true;
    sortedValid_ = false;
  }
}

void DynamicsWorld::RefreshHeld() {
  // The same joints as the list already holds, put in the order of the whole list.
  m_constraints.resize(0);
  for (int i = 0; i < all_.size(); ++i)
    if (!all_[i].inert) m_constraints.push_back(all_[i].constraint);
  heldDirty_ = false;
}

int DynamicsWorld::stepSimulation(btScalar timeStep, int maxSubSteps, btScalar fixedTimeStep) {
  // The islands are found from the joints in m_constraints: the ones that hold something, in
  // the order of the whole list, so they are united in the order Bullet would unite them.
  if (heldDirty_) RefreshHeld();
  return btDiscreteDynamicsWorld::stepSimulation(timeStep, maxSubSteps, fixedTimeStep);
}

void DynamicsWorld::updateAabbs() {
  const int count = m_collisionObjects.size();
  for (int i = 0; i < count; ++i) {
    if (i + 6 < count) PrefetchBytes(m_collisionObjects[i + 6], sizeof(btCollisionObject));
    if (i + 3 < count) {
      const btCollisionObject& ahead = *m_collisionObjects[i + 3];
      __builtin_prefetch(ahead.getCollisionShape());
      if (const auto* proxy = static_cast<const btDbvtProxy*>(ahead.getBroadphaseHandle())) {
        __builtin_prefetch(proxy);
        __builtin_prefetch(&proxy->leaf);
      }
    }
    if (i + 1 < count) {
      const auto* proxy =
          static_cast<const btDbvtProxy*>(m_collisionObjects[i + 1]->getBroadphaseHandle());
      if (proxy && proxy->leaf) __builtin_prefetch(proxy->leaf);
    }
    btCollisionObject* object = m_collisionObjects[i];
    if (m_forceUpdateAllAabbs || object->isActive()) updateSingleAabb(object);
  }
}

void DynamicsWorld::saveKinematicState(btScalar timeStep) {
  const int count = m_collisionObjects.size();
  for (int i = 0; i < count; ++i) {
    if (i + 6 < count) PrefetchBytes(m_collisionObjects[i + 6], sizeof(btRigidBody));
    btRigidBody* body = btRigidBody::upcast(m_collisionObjects[i]);
    if (body && body->getActivationState() != ISLAND_SLEEPING && body->isKinematicObject())
      body->saveKinematicState(timeStep);
  }
}

void DynamicsWorld::solveConstraints(btContactSolverInfo& solverInfo) {
  const bool split = m_islandManager->getSplitIslands();
  if (m_constraints.size() > 0 || !split) {
    SortByIsland(split);
  } else {
    sorted_.resize(0);
    sortedJoints_.resize(0);
    firstHeld_ = 0;
    sortedValid_ = false;
  }
  islands_.info = &solverInfo;
  islands_.solver = m_constraintSolver;
  islands_.dispatcher = getCollisionWorld()->getDispatcher();
  islands_.debugDrawer = getDebugDrawer();
  islands_.sorted = &sorted_;
  islands_.sortedJoints = &sortedJoints_;
  islands_.firstHeld = split ? firstHeld_ : 0;
  islands_.bodies.resize(0);
  islands_.manifolds.resize(0);
  islands_.joints.resize(0);
  m_constraintSolver->prepareSolve(getCollisionWorld()->getNumCollisionObjects(),
                                   getCollisionWorld()->getDispatcher()->getNumManifolds());
  m_islandManager->buildAndProcessIslands(getCollisionWorld()->getDispatcher(), getCollisionWorld(),
                                          &islands_);
  islands_.SolveBatch();
  m_constraintSolver->allSolved(solverInfo, m_debugDrawer);
}

void DynamicsWorld::SortByIsland(bool split) {
  // Bullet sorts its whole joint list by island with its quick sort, which is not stable: the
  // order it leaves the joints of one island in depends on every joint in the list. The same
  // sort over the same islands, joints that hold nothing counted at -1 without being read,
  // leaves the same order; only the joints that are in islands are read at all. The order
  // depends on nothing else, so while the list and its islands stay as they were in the last
  // step, so does the order.
  heldIslands_.resize(0);
  for (int i = 0; i < m_constraints.size(); ++i)
    heldIslands_.push_back(IslandOf(*m_constraints[i]));
  bool same = sortedValid_ && sortedSplit_ == split && heldIslands_.size() == lastIslands_.size();
  for (int i = 0; same && i < heldIslands_.size(); ++i) same = heldIslands_[i] == lastIslands_[i];
  if (same) return;
  lastIslands_ = heldIslands_;
  sorted_.resize(0);
  sortedJoints_.resize(0);
  // m_constraints holds the joints that hold something in the order of all_.
  int held = 0;
  for (int i = 0; i < all_.size(); ++i) {
    const Joint& joint = all_[i];
    sorted_.push_back(Keyed{joint.inert ? -1 : heldIslands_[held++], joint.constraint});
  }
  sorted_.quickSort(ByIsland());
  firstHeld_ = 0;
  while (firstHeld_ < sorted_.size() && sorted_[firstHeld_].island < 0) ++firstHeld_;
  // Unsplit islands are solved in one group with every joint; split ones only need theirs.
  for (int i = split ? firstHeld_ : 0; i < sorted_.size(); ++i)
    sortedJoints_.push_back(sorted_[i].constraint);
  sortedSplit_ = split;
  sortedValid_ = true;
}

void DynamicsWorld::IslandSolver::processIsland(btCollisionObject** islandBodies, int bodyCount,
                                                btPersistentManifold** islandManifolds,
                                                int manifoldCount, int island) {
  btTypedConstraint** all = sortedJoints->size() > 0 ? &(*sortedJoints)[0] : nullptr;
  if (island < 0) {
    // Islands not split: everything in one group.
    solver->solveGroup(islandBodies, bodyCount, islandManifolds, manifoldCount, all,
                       sortedJoints->size(), *info, debugDrawer, dispatcher);
    return;
  }
  // The island's joints lie together in the sorted list: find where they begin and end.
  int low = firstHeld;
  int high = sorted->size();
  while (low < high) {
    const int mid = low + (high - low) / 2;
    if ((*sorted)[mid].island < island)
      low = mid + 1;
    else
      high = mid;
  }
  int end = low;
  while (end < sorted->size() && (*sorted)[end].island == island) ++end;
  btTypedConstraint** first = end > low ? all + (low - firstHeld) : nullptr;
  const int count = end - low;
  if (info->m_minimumSolverBatchSize <= 1) {
    solver->solveGroup(islandBodies, bodyCount, islandManifolds, manifoldCount, first, count, *info,
                       debugDrawer, dispatcher);
    return;
  }
  for (int i = 0; i < bodyCount; ++i) bodies.push_back(islandBodies[i]);
  for (int i = 0; i < manifoldCount; ++i) manifolds.push_back(islandManifolds[i]);
  for (int i = 0; i < count; ++i) joints.push_back(first[i]);
  if (joints.size() + manifolds.size() > info->m_minimumSolverBatchSize) SolveBatch();
}

void DynamicsWorld::IslandSolver::SolveBatch() {
  solver->solveGroup(bodies.size() ? &bodies[0] : nullptr, bodies.size(),
                     manifolds.size() ? &manifolds[0] : nullptr, manifolds.size(),
                     joints.size() ? &joints[0] : nullptr, joints.size(), *info, debugDrawer,
                     dispatcher);
  bodies.resize(0);
  manifolds.resize(0);
  joints.resize(0);
}

}  // namespace engine
