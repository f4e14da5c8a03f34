#pragma once

#include <BulletCollision/CollisionDispatch/btSimulationIslandManager.h>
#include <BulletDynamics/Dynamics/btDiscreteDynamicsWorld.h>
#include <LinearMath/btAlignedObjectArray.h>

class btTypedConstraint;

namespace engine {

/// Bullet's discrete dynamics world, with the joints that hold nothing kept out of the
/// solver's way. A joint between two bodies that are both kinematic (or static) takes no part
/// in a step, yet Bullet sorts every joint by island in every step and looks through all of
/// them once per island: with a crowd of kinematic characters that is work per character per
/// ragdoll. Here such joints stay out of the list the step walks, and the solver is given
/// exactly the joints, in exactly the order, that Bullet's own step would give it with every
/// joint in its list, so the simulation is the same to the bit.
///
/// Joints are added and removed through addConstraint and removeConstraint as usual; a body
/// switched between kinematic and dynamic while it has joints is reported with BodyChanged().
class DynamicsWorld final : public btDiscreteDynamicsWorld {
 public:
  DynamicsWorld(btDispatcher* dispatcher, btBroadphaseInterface* broadphase,
                btConstraintSolver* solver, btCollisionConfiguration* configuration);
  ~DynamicsWorld() override;

  void addConstraint(btTypedConstraint* constraint,
                     bool disableCollisionsBetweenLinkedBodies = false) override;
  void removeConstraint(btTypedConstraint* constraint) override;
  int stepSimulation(btScalar timeStep, int maxSubSteps = 1,
                     btScalar fixedTimeStep = btScalar(1.) / btScalar(60.)) override;
  void solveConstraints(btContactSolverInfo& solverInfo) override;
  /// Bullet's own loops over every object, the same calls in the same order, with the next
  /// objects asked for a few turns ahead: in a crowd they lie all over the heap.
  void updateAabbs() override;
  void saveKinematicState(btScalar timeStep) override;

  /// `body` became kinematic or dynamic: its joints may start or stop holding something.
  void BodyChanged(btRigidBody& body);
  /// Every joint added and not removed, holding something or not (getNumConstraints() counts
  /// the ones that hold something: a kinematic or static pair holds nothing).
  int JointCount() const { return all_.size(); }

 private:
  struct Joint {
    btTypedConstraint* constraint;
    bool inert;  // both bodies static or kinematic
  };
  struct Keyed {
    int island;  // the island the step sorts the joint by; -1 for none
    btTypedConstraint* constraint;
  };
  struct ByIsland {
    bool operator()(const Keyed& a, const Keyed& b) const { return a.island < b.island; }
  };
  // Hands each island its bodies, contacts and joints and solves them in batches, as Bullet's
  // own island callback does, finding an island's joints by a search instead of a walk.
  struct IslandSolver final : btSimulationIslandManager::IslandCallback {
    btContactSolverInfo* info = nullptr;
    btConstraintSolver* solver = nullptr;
    btIDebugDraw* debugDrawer = nullptr;
    btDispatcher* dispatcher = nullptr;
    const btAlignedObjectArray<Keyed>* sorted = nullptr;
    btAlignedObjectArray<btTypedConstraint*>* sortedJoints = nullptr;
    int firstHeld = 0;  // sorted joints before this one belong to no island
    btAlignedObjectArray<btCollisionObject*> bodies;
    btAlignedObjectArray<btPersistentManifold*> manifolds;
    btAlignedObjectArray<btTypedConstraint*> joints;

    void processIsland(btCollisionObject** islandBodies, int bodyCount,
                       btPersistentManifold** islandManifolds, int manifoldCount,
                       int island) override;
    void SolveBatch();
  };

  static bool Inert(const btTypedConstraint& constraint);
  // Puts m_constraints, the joints that hold something, in the order of all_.
  void RefreshHeld();
  // The joints in the order Bullet's sort by island leaves them in, into sorted_ and
  // sortedJoints_ (every joint when islands are not split, else those in islands).
  void SortByIsland(bool split);

  // Every joint in the order Bullet's own list would hold them: appended when added, the last
  // one moved into the place of one removed. A joint's user id is its index here.
  btAlignedObjectArray<Joint> all_;
  btAlignedObjectArray<Keyed> sorted_;
  btAlignedObjectArray<btTypedConstraint*> sortedJoints_;
  int firstHeld_ = 0;  // the first of sorted_ in an island
  // The islands of m_constraints' joints in this step and when sorted_ was made.
  btAlignedObjectArray<int> heldIslands_;
  btAlignedObjectArray<int> lastIslands_;
  bool sortedValid_ = false;  // sorted_ is the order for all_ as it stands, given lastIslands_
  bool sortedSplit_ = true;
  IslandSolver islands_;
  bool heldDirty_ = false;
};

}  // namespace engine
