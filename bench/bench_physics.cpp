// The queries of one physics step of play: the weapon's sphere cast and the rig's two clear-way
// capsule overlaps, among 100 enemies of 9 capsules each; the same queries made on Bullet
// directly for comparison; a step with every enemy walking; and 100 ragdolls tumbling on a
// floor, stepped by the engine and by Bullet directly on copies of the same bodies.

#include "engine/core/AllocCounter.h"

#include <benchmark/benchmark.h>
#include <btBulletDynamicsCommon.h>

#include <array>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <span>
#include <unordered_map>
#include <vector>

#include "engine/core/Runtime.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/Hit.h"
#include "engine/physics/Joint.h"
#include "engine/physics/Layers.h"
#include "engine/physics/PhysicsSystem.h"
#include "engine/physics/RigidBody.h"
#include "engine/physics/SphereCollider.h"

// Bullet allocates through its own allocator, which goes to malloc and not to operator new:
// those are counted here, the rest by the shared counter.
namespace {
// Runs engine calls and plain Bullet calls on matching inputs and reports time, allocations and
// result counts for both, so that a ratio can be read beside proof of similar work. The query
// benchmark points both sides at one shared Bullet world, while the ragdoll benchmark builds a
// second world from copies and steps the two in turn. A step number drives aim, walking and kicks,
// which makes the inputs repeatable and equal on both sides. Warm-up comes before the counters are
// read, and main must install the counting allocator before Bullet allocates.
std::uint64_t bulletAllocations = 0;

void* BulletAllocate(std::size_t size) {
  ++bulletAllocations;
  return std::malloc(size);
}
// Frees are not counted, so the figures are requests made, not memory still held.
void BulletFree(void* p) {
  std::free(p);
}

// A running total that is never reset: callers read it before and after a stretch of work and keep
// the difference.
std::uint64_t Allocations() {
  return engine::AllocationCount() + bulletAllocations;
}
}  // namespace

namespace {

using engine::Collider;
using engine::Hit;
using engine::SceneObject;
using engine::Vec3;

constexpr int kEnemies = 100;
constexpr float kCastRadius = 0.2f;
constexpr float kCastLength = 100.0f;
const Vec3 kMuzzle(0, 1.4f, 0);
const Vec3 kWaypoint(0, 0, 6);
// Geometrically the wide column reaches the four nearest enemies of the first row (x of ±1.25 and
// ±3.75 at z = 4), 36 capsules, and the near one two enemies of the second row, 18 capsules. Both
// fit the 64 slots given to an overlap while the crowd stands at its starting place.
constexpr float kWayRadius = 6.0f;
constexpr float kNearZoneRadius = 2.0f;

// A capsule bone of an enemy: local position, along x or y, radius and end-to-end height.
struct Bone {
  Vec3 position;
  bool across;
  float radius;
  float height;
};
// Heights include the round caps. The first bone is 0.8 high with radius 0.09, so its straight
// part is 0.62, and centred at y = 0.45 it spans 0.05 to 0.85, just clear of the floor.
constexpr Bone kBones[9] = {
    {Vec3(-0.12f, 0.45f, 0), false, 0.09f, 0.8f}, {Vec3(0.12f, 0.45f, 0), false, 0.09f, 0.8f},
    {Vec3(0, 0.95f, 0), false, 0.15f, 0.4f},      {Vec3(0, 1.3f, 0), false, 0.17f, 0.5f},
    {Vec3(0, 1.75f, 0), false, 0.13f, 0.26f},     {Vec3(-0.3f, 1.4f, 0), true, 0.06f, 0.35f},
    {Vec3(0.3f, 1.4f, 0), true, 0.06f, 0.35f},    {Vec3(-0.6f, 1.4f, 0), true, 0.05f, 0.35f},
    {Vec3(0.6f, 1.4f, 0), true, 0.05f, 0.35f},
};

// Ten rows of ten enemies in front of the rig, and a floor.
struct Level {
  engine::Runtime runtime{engine::RuntimeOptions{0.02}};
  // Initialised from the runtime, so it must stay declared below it: members are built in
  // declaration order.
  engine::PhysicsSystem& world = runtime.System<engine::PhysicsSystem>();
  std::vector<SceneObject*> enemies;
  std::uint32_t enemyMask = engine::Layers::Mask("Enemy");

  // Builds a 10 by 10 grid with 2.5 between neighbours, the column from i % 10 and the row from i
  // / 10: enemy 37 stands at x = -11.25 + 17.5 = 6.25 and z = 4 + 7.5 = 11.5. The floor box is 1
  // high and centred at -0.5, which puts its top at y = 0. Each enemy has one kinematic body on
  // its root, with the nine capsules on child objects below it.
  Level() {
    SceneObject* floor = SceneObject::Create("Floor");
    floor->GetTransform().SetPosition(Vec3(0, -0.5f, 20));
    floor->Add<engine::BoxCollider>()->SetSize(Vec3(60, 1, 60));
    const int enemyLayer = engine::Layers::Index("Enemy");
    for (int i = 0; i < kEnemies; ++i) {
      SceneObject* root = SceneObject::Create("Enemy");
      root->SetLayer(enemyLayer);
      root->GetTransform().SetPosition(Vec3(-11.25f + 2.5f * (i % 10), 0, 4.0f + 2.5f * (i / 10)));
      root->Add<engine::RigidBody>()->SetKinematic(true);
      for (const Bone& bone : kBones) {
        SceneObject* part = SceneObject::Create("Bone", root);
        part->SetLayer(enemyLayer);
        part->GetTransform().SetLocalPosition(bone.position);
        auto* capsule = part->Add<engine::CapsuleCollider>();
        capsule->SetRadius(bone.radius);
        capsule->SetHeight(bone.height);
        // Upright bones keep the collider's default axis; only the ones lying across set it.
        if (bone.across) capsule->SetAxis(engine::CapsuleCollider::Direction::X);
      }
      enemies.push_back(root);
    }
    runtime.RunFrames(2);
  }

  // The weapon's aim sweeps across the crowd from one step to the next.
  static Vec3 Aim(int step) {
    // Sixteen directions from -25 to +25 degrees, then back to the start: step 0 gives -25, step 3
    // gives -15, step 15 gives +25. It depends on the step alone, so the engine's cast and the raw
    // one get the same direction.
    const float yaw = glm::radians(-25.0f + 50.0f * static_cast<float>(step % 16) / 15.0f);
    return Vec3(std::sin(yaw), -0.02f, std::cos(yaw));
  }
};

// Our queries: what the weapon and the rig ask in one step.
int OurQueries(Level& level, int step, std::span<Hit> hits, std::span<Collider*> found) {
  // The caller owns the buffers, and their sizes bound what a query can return. Both overlaps are
  // handed the same `found`, so only the counts are meaningful afterwards. The capsule ends lie
  // far above and below the crowd, which makes the overlaps upright columns where an enemy's
  // height plays no part.
  int n = level.world.SphereCast(kMuzzle, kCastRadius, Level::Aim(step), kCastLength, hits);
  n += level.world.OverlapCapsule(Vec3(0, -50, 0), Vec3(0, 50, 0), kWayRadius, level.enemyMask,
                                  found);
  n += level.world.OverlapCapsule(kWaypoint + Vec3(0, -10, 0), kWaypoint + Vec3(0, 10, 0),
                                  kNearZoneRadius, level.enemyMask, found);
  return n;
}

// Relies on the engine keeping its SceneObject in the Bullet user pointer, since the cast is
// unchecked. An object without one matches no mask. The shift binds tighter than the `&`: layer 3
// with mask 8 gives 8 >> 3 & 1 = 1.
bool OnLayers(const btCollisionObject* object, std::uint32_t mask) {
  const auto* owner = static_cast<const SceneObject*>(object->getUserPointer());
  return owner && (mask >> owner->Layer() & 1u);
}

// Bullet's sweep with a callback that keeps every hit (Bullet gives one per compound child).
struct EveryHit final : btCollisionWorld::ConvexResultCallback {
  std::uint32_t mask = ~0u;
  int count = 0;
  int capacity = 0;
  bool needsCollision(btBroadphaseProxy* proxy) const override {
    return OnLayers(static_cast<const btCollisionObject*>(proxy->m_clientObject), mask);
  }
  btScalar addSingleResult(btCollisionWorld::LocalConvexResult&, bool) override {
    // The cap imitates a fixed result buffer. Capacity starts at 0, so nothing is counted until
    // the caller sets it.
    if (count < capacity) ++count;
    // Returning the unchanged fraction stops Bullet from shortening the sweep to this hit;
    // returning the hit's own fraction would drop whatever lies behind it.
    return m_closestHitFraction;
  }
};

// Bullet's contact test with a callback that counts each (object, child) touched once.
struct EveryContact final : btCollisionWorld::ContactResultCallback {
  std::uint32_t mask = ~0u;
  std::array<std::pair<const btCollisionObject*, int>, 64> seen{};
  int count = 0;
  bool needsCollision(btBroadphaseProxy* proxy) const override {
    return OnLayers(static_cast<const btCollisionObject*>(proxy->m_clientObject), mask);
  }
  btScalar addSingleResult(btManifoldPoint& point, const btCollisionObjectWrapper* a, int,
                           int indexA, const btCollisionObjectWrapper* b, int,
                           int indexB) override {
    // Bullet also reports points just outside its margin; the overlap asks for touching only.
    if (point.getDistance() > 0) return 0;
    // The query object is one side; the other is what was touched.
    const bool firstIsQuery = a->getCollisionObject()->getUserPointer() == nullptr;
    const std::pair<const btCollisionObject*, int> key =
        firstIsQuery ? std::pair(b->getCollisionObject(), indexB)
                     : std::pair(a->getCollisionObject(), indexA);
    // One pair of shapes can yield several contact points, each reported separately. Without this
    // scan a capsule touched at three points would count as three results instead of one.
    for (int i = 0; i < count; ++i)
      if (seen[i] == key) return 0;
    // `count` is both the result and the next free slot; once the 64 slots are full, further pairs
    // are ignored.
    if (count < static_cast<int>(seen.size())) seen[count++] = key;
    return 0;
  }
};

// The same three queries made on Bullet directly.
struct RawQueries {
  btSphereShape ball{kCastRadius};
  // Bullet's capsule height is the distance between the cap centres, not end to end: 100 matches
  // the engine query from y = -50 to 50, and 20 below matches -10 to 10.
  btCapsuleShape wayShape{kWayRadius, 100.0f};
  btCapsuleShape nearShape{kNearZoneRadius, 20.0f};
  btCollisionObject way;
  btCollisionObject near;

  RawQueries() {
    way.setCollisionShape(&wayShape);
    way.setWorldTransform(btTransform(btQuaternion::getIdentity(), btVector3(0, 0, 0)));
    near.setCollisionShape(&nearShape);
    near.setWorldTransform(
        btTransform(btQuaternion::getIdentity(), btVector3(kWaypoint.x, kWaypoint.y, kWaypoint.z)));
  }

  int Run(Level& level, int step) {
    btDiscreteDynamicsWorld& world = level.world.BulletWorld();
    const Vec3 aim = Level::Aim(step);
    const Vec3 end = kMuzzle + aim * kCastLength;
    EveryHit sweep;
    // The engine's sphere cast is called without a mask, so the raw sweep takes the default one to
    // filter alike. The capacity of 1024 equals the hit buffer of the benchmark.
    sweep.mask = engine::Layers::DefaultQueryMask();
    sweep.capacity = 1024;
    const btQuaternion same = btQuaternion::getIdentity();
    world.convexSweepTest(&ball, btTransform(same, btVector3(kMuzzle.x, kMuzzle.y, kMuzzle.z)),
                          btTransform(same, btVector3(end.x, end.y, end.z)), sweep);
    EveryContact wayContacts;
    wayContacts.mask = level.enemyMask;
    world.contactTest(&way, wayContacts);
    // A fresh callback is needed here: `seen` and `count` persist between calls, so reusing the
    // first one would mix the two overlaps.
    EveryContact nearContacts;
    nearContacts.mask = level.enemyMask;
    world.contactTest(&near, nearContacts);
    return sweep.count + wayContacts.count + nearContacts.count;
  }
};

double Micros(std::chrono::steady_clock::duration d) {
  return std::chrono::duration<double, std::micro>(d).count();
}

// Runs both sides back to back in each iteration with the same step, so slow drift of the machine
// affects both alike. The buffers are sized before the loop, keeping their own allocations out of
// the counts. A ratio above 1 means the engine's queries cost more: 12 against 10 microseconds
// gives 1.2. The result counters show whether the two sides found similar amounts.
void BM_StepQueries(benchmark::State& state) {
  Level level;
  RawQueries raw;
  std::vector<Hit> hits(1024);
  std::vector<Collider*> found(64);
  // Warm both paths once.
  (void)OurQueries(level, 0, hits, found);
  (void)raw.Run(level, 0);

  double ours = 0.0, bullet = 0.0;
  std::uint64_t ourAllocations = 0, rawAllocations = 0;
  long long ourResults = 0, bulletResults = 0;
  int step = 0;
  for (auto _ : state) {
    std::uint64_t before = Allocations();
    auto start = std::chrono::steady_clock::now();
    const int n = OurQueries(level, step, hits, found);
    auto middle = std::chrono::steady_clock::now();
    ourAllocations += Allocations() - before;
    before = Allocations();
    const int m = raw.Run(level, step);
    auto end = std::chrono::steady_clock::now();
    rawAllocations += Allocations() - before;
    benchmark::DoNotOptimize(n + m);
    ours += Micros(middle - start);
    bullet += Micros(end - middle);
    ourResults += n;
    bulletResults += m;
    ++step;
  }
  const double steps = static_cast<double>(state.iterations());
  state.counters["us_per_step"] = ours / steps;
  state.counters["us_per_step_raw"] = bullet / steps;
  state.counters["ratio_to_raw"] = ours / bullet;
  state.counters["allocs_per_step"] = static_cast<double>(ourAllocations) / steps;
  state.counters["allocs_per_step_raw"] = static_cast<double>(rawAllocations) / steps;
  state.counters["results_per_step"] = static_cast<double>(ourResults) / steps;
  state.counters["results_per_step_raw"] = static_cast<double>(bulletResults) / steps;
}
BENCHMARK(BM_StepQueries)->Unit(benchmark::kMicrosecond);

// A whole step with every enemy walking (kinematic moves pushed, simulated, queried).
void BM_StepWithWalkingEnemies(benchmark::State& state) {
  Level level;
  level.world.autoSyncTransforms = false;
  std::vector<Hit> hits(1024);
  std::vector<Collider*> found(64);
  std::uint64_t stepAllocations = 0;
  int step = 0;
  auto walk = [&] {
    // The crowd walks 100 steps of 0.02 towards the rig and 100 back, so the first row goes from z
    // = 4 to 2 and returns. However many iterations run, it does not drift away from the queries.
    const float dz = step % 200 < 100 ? -0.02f : 0.02f;
    for (SceneObject* enemy : level.enemies) {
      engine::Transform& t = enemy->GetTransform();
      t.SetPosition(t.Position() + Vec3(0, 0, dz));
    }
    level.world.Step(0.02f);
    (void)OurQueries(level, step, hits, found);
    ++step;
  };
  // 200 steps are one full walking cycle, so the positions met in the measured loop have already
  // been visited and buffers have had the chance to grow.
  for (int i = 0; i < 200; ++i) walk();
  for (auto _ : state) {
    const std::uint64_t before = Allocations();
    walk();
    stepAllocations += Allocations() - before;
  }
  state.counters["allocs_per_step"] =
      static_cast<double>(stepAllocations) / static_cast<double>(state.iterations());
}
BENCHMARK(BM_StepWithWalkingEnemies)->Unit(benchmark::kMicrosecond);

// ---------------------------------------------------------------------------------------------
// Ragdolls: seven bodies and six cone-twist joints each, as a character goes limp.

// A part of a ragdoll: its parent part (-1: none), local position, shape, mass, and the joint
// to its parent (anchor in its own frame, twist axis, swing axis, limits in degrees).
struct Part {
  // An index into kParts that must be smaller than the part's own, because the builder looks up
  // the parent among the parts already made.
  int parent;
  Vec3 position;
  engine::ShapeKind shape;
  Vec3 size;  // box: edges; capsule: radius, height, axis; sphere: radius
  float mass;
  Vec3 anchor;
  Vec3 axis;
  Vec3 swingAxis;
  float swing1, swing2, twist;
};
constexpr engine::ShapeKind kBox = engine::ShapeKind::BOX;
constexpr engine::ShapeKind kCapsule = engine::ShapeKind::CAPSULE;
constexpr engine::ShapeKind kSphere = engine::ShapeKind::SPHERE;
const Part kParts[7] = {
    {-1, Vec3(0, 1.0f, 0), kBox, Vec3(0.36f, 0.22f, 0.2f), 3, Vec3(0), Vec3(0), Vec3(0), 0, 0, 0},
    {0, Vec3(0, 0.4f, 0), kCapsule, Vec3(0.16f, 0.46f, 1), 3, Vec3(0, -0.25f, 0), Vec3(0, 1, 0),
     Vec3(1, 0, 0), 30, 30, 20},
    {1, Vec3(0, 0.45f, 0), kSphere, Vec3(0.13f), 1, Vec3(0, -0.2f, 0), Vec3(0, 1, 0), Vec3(1, 0, 0),
     40, 40, 30},
    {1, Vec3(-0.42f, 0.1f, 0), kCapsule, Vec3(0.06f, 0.44f, 0), 1, Vec3(0.24f, 0, 0),
     Vec3(-1, 0, 0), Vec3(0, 1, 0), 70, 70, 30},
    {1, Vec3(0.42f, 0.1f, 0), kCapsule, Vec3(0.06f, 0.44f, 0), 1, Vec3(-0.24f, 0, 0), Vec3(1, 0, 0),
     Vec3(0, 1, 0), 70, 70, 30},
    {0, Vec3(-0.12f, -0.38f, 0), kCapsule, Vec3(0.08f, 0.5f, 1), 2, Vec3(0, 0.28f, 0),
     Vec3(0, -1, 0), Vec3(1, 0, 0), 50, 30, 20},
    {0, Vec3(0.12f, -0.38f, 0), kCapsule, Vec3(0.08f, 0.5f, 1), 2, Vec3(0, 0.28f, 0),
     Vec3(0, -1, 0), Vec3(1, 0, 0), 50, 30, 20},
};
constexpr int kRagdolls = 100;
constexpr int kKickPeriod = 50;  // steps between two kicks of the same ragdoll

// The same ragdolls on a Bullet world of their own: every body copied from the engine's (its
// shape, mass, inertia, damping and pose), every joint from the engine's constraint.
struct RawRagdolls {
  btDefaultCollisionConfiguration configuration;
  btCollisionDispatcher dispatcher{&configuration};
  btDbvtBroadphase broadphase;
  btSequentialImpulseConstraintSolver solver;
  btDiscreteDynamicsWorld world{&dispatcher, &broadphase, &solver, &configuration};
  std::vector<std::unique_ptr<btCollisionObject>> statics;
  std::vector<std::unique_ptr<btRigidBody>> bodies;
  std::vector<std::unique_ptr<btConeTwistConstraint>> joints;
  std::unordered_map<const void*, btRigidBody*> byObject;  // the engine's scene object: its copy

  explicit RawRagdolls(btDiscreteDynamicsWorld& ours) {
    // Set before bodies are added, because addRigidBody gives a dynamic body the world's gravity.
    world.setGravity(ours.getGravity());
    std::unordered_map<const btCollisionObject*, btRigidBody*> copies;
    const btCollisionObjectArray& objects = ours.getCollisionObjectArray();
    for (int i = 0; i < objects.size(); ++i) {
      const btCollisionObject* object = objects[i];
      if (const btRigidBody* body = btRigidBody::upcast(object)) {
        // Bullet stores the inverse: a mass of 3 is read as 1/3 and turned back into 3. Zero means
        // immovable and stays zero, avoiding a division by it.
        const btScalar mass = body->getInvMass() > 0 ? 1 / body->getInvMass() : 0;
        btRigidBody::btRigidBodyConstructionInfo info(
            mass, nullptr, const_cast<btCollisionShape*>(body->getCollisionShape()),
            body->getLocalInertia());
        info.m_startWorldTransform = body->getWorldTransform();
        info.m_linearDamping = body->getLinearDamping();
        info.m_angularDamping = body->getAngularDamping();
        auto copy = std::make_unique<btRigidBody>(info);
        copy->setLinearVelocity(body->getLinearVelocity());
        copy->setAngularVelocity(body->getAngularVelocity());
        world.addRigidBody(copy.get());
        // Two lookups for two users: joints find their copied bodies by the engine's Bullet body,
        // while the benchmark finds the root bodies by scene object.
        copies[object] = copy.get();
        byObject[object->getUserPointer()] = copy.get();
        bodies.push_back(std::move(copy));
      } else {
        auto copy = std::make_unique<btCollisionObject>();
        copy->setCollisionShape(const_cast<btCollisionShape*>(object->getCollisionShape()));
        copy->setWorldTransform(object->getWorldTransform());
        world.addCollisionObject(copy.get(), btBroadphaseProxy::StaticFilter,
                                 btBroadphaseProxy::AllFilter ^ btBroadphaseProxy::StaticFilter);
        statics.push_back(std::move(copy));
      }
    }
    for (int i = 0; i < ours.getNumConstraints(); ++i) {
      // The cast is unchecked and holds only while the source world contains nothing but
      // cone-twist constraints. The bodies must be copied first; `at` throws if a joint names one
      // that was not.
      const auto* joint = static_cast<const btConeTwistConstraint*>(ours.getConstraint(i));
      auto copy = std::make_unique<btConeTwistConstraint>(
          *copies.at(&joint->getRigidBodyA()), *copies.at(&joint->getRigidBodyB()),
          joint->getFrameOffsetA(), joint->getFrameOffsetB());
      copy->setLimit(joint->getSwingSpan1(), joint->getSwingSpan2(), joint->getTwistSpan(),
                     joint->getLimitSoftness(), joint->getBiasFactor(),
                     joint->getRelaxationFactor());
      // Axes 0 to 2 are the linear ones, which hold the two anchors together. This value is set
      // here rather than read from the engine's joint, unlike the limits above.
      for (int axis = 0; axis < 3; ++axis) copy->setParam(BT_CONSTRAINT_ERP, 0.8f, axis);
      // `true` turns off collisions between the two linked bodies.
      world.addConstraint(copy.get(), true);
      joints.push_back(std::move(copy));
    }
  }
  // The owning vectors are declared after the world and so are destroyed before it. Removing their
  // contents first keeps the world from holding dangling pointers, and joints go before the bodies
  // they refer to.
  ~RawRagdolls() {
    for (auto& joint : joints) world.removeConstraint(joint.get());
    for (auto& body : bodies) world.removeRigidBody(body.get());
    for (auto& object : statics) world.removeCollisionObject(object.get());
  }
};

// Contact manifolds holding at least one point: what a step found touching.
int Touching(btDiscreteDynamicsWorld& world) {
  btDispatcher& dispatcher = *world.getDispatcher();
  int n = 0;
  // A manifold can exist for a pair whose bounds merely overlap, with no points in it, so counting
  // manifolds alone would overstate contact.
  for (int i = 0; i < dispatcher.getNumManifolds(); ++i)
    if (dispatcher.getManifoldByIndexInternal(i)->getNumContacts() > 0) ++n;
  return n;
}

struct RagdollLevel {
  engine::Runtime runtime{engine::RuntimeOptions{0.02}};
  engine::PhysicsSystem& world = runtime.System<engine::PhysicsSystem>();
  std::vector<engine::RigidBody*> pelvises;

  // Sets the ragdolls 1.5 apart in a 10 by 10 grid: number 23 stands at x = -2.25, z = -3.75. The
  // lowest capsules end 0.63 below a root at y = 1.05, so they start with 0.42 to fall.
  RagdollLevel() {
    SceneObject* floor = SceneObject::Create("Floor");
    floor->GetTransform().SetPosition(Vec3(0, -0.5f, 0));
    floor->Add<engine::BoxCollider>()->SetSize(Vec3(60, 1, 60));
    for (int i = 0; i < kRagdolls; ++i) {
      const Vec3 at(-6.75f + 1.5f * (i % 10), 0.05f, -6.75f + 1.5f * (i / 10));
      std::vector<SceneObject*> made;
      std::vector<engine::RigidBody*> bodies;
      for (const Part& part : kParts) {
        // The root has no parent, so its local position is its place in the world and includes the
        // grid offset; the other parts inherit that offset through the hierarchy.
        SceneObject* parent = part.parent < 0 ? nullptr : made[part.parent];
        SceneObject* object = SceneObject::Create("Part", parent);
        object->GetTransform().SetLocalPosition(part.parent < 0 ? at + part.position
                                                                : part.position);
        switch (part.shape) {
          case kBox:
            object->Add<engine::BoxCollider>()->SetSize(part.size);
            break;
          case kCapsule: {
            auto* capsule = object->Add<engine::CapsuleCollider>();
            capsule->SetRadius(part.size.x);
            capsule->SetHeight(part.size.y);
            capsule->SetAxis(part.size.z > 0.5f ? engine::CapsuleCollider::Direction::Y
                                                : engine::CapsuleCollider::Direction::X);
            break;
          }
          case kSphere:
            object->Add<engine::SphereCollider>()->SetRadius(part.size.x);
            break;
        }
        auto* body = object->Add<engine::RigidBody>();
        body->SetMass(part.mass);
        if (part.parent >= 0) {
          auto* joint = object->Add<engine::Joint>();
          joint->SetConnectedBody(bodies[part.parent]);
          joint->SetAnchor(part.anchor);
          joint->SetAxis(part.axis);
          joint->SetSwingAxis(part.swingAxis);
          joint->SetSwingLimit1(part.swing1);
          joint->SetSwingLimit2(part.swing2);
          joint->SetTwistLimit(part.twist);
        }
        made.push_back(object);
        bodies.push_back(body);
      }
      pelvises.push_back(bodies.front());
    }
    // RawRagdolls reads poses from the Bullet world, so the transforms set above must have reached
    // it before the copy is made. No frame is run here, so both worlds start from the same
    // unstepped pose.
    world.SyncTransforms();
  }

  // The kick of ragdoll `i` at `step`, when it is due: up and sideways, turning.
  static bool Kick(int i, int step, btVector3& velocity) {
    if ((step + i) % kKickPeriod != 0) return false;
    const float turn = static_cast<float>((step / kKickPeriod + i) % 8) * 0.785f;
    velocity = btVector3(2.0f * std::cos(turn), 4.0f, 2.0f * std::sin(turn));
    return true;
  }
};

void BM_Ragdolls(benchmark::State& state) {
  RagdollLevel level;
  level.world.autoSyncTransforms = false;
  // Declared after the level so that it is destroyed first, while the shapes it borrows still
  // exist.
  RawRagdolls raw(level.world.BulletWorld());
  std::vector<btRigidBody*> rawPelvises;
  for (engine::RigidBody* pelvis : level.pelvises)
    rawPelvises.push_back(raw.byObject.at(&pelvis->Owner()));

  int step = 0;
  auto kick = [&] {
    btVector3 v;
    for (int i = 0; i < kRagdolls; ++i) {
      if (!RagdollLevel::Kick(i, step, v)) continue;
      level.pelvises[i]->SetVelocity(Vec3(v.x(), v.y(), v.z()));
      rawPelvises[i]->setLinearVelocity(v);
      // Setting a velocity does not wake a Bullet body that has gone to sleep, so a resting copy
      // would otherwise ignore the kick.
      rawPelvises[i]->activate(true);
    }
  };
  // Settle on the floor and warm both worlds' pools and caches.
  for (; step < 300; ++step) {
    kick();
    level.world.Step(0.02f);
    // With zero substeps Bullet advances exactly once by the time given, instead of accumulating
    // time into fixed steps, matching the single engine step.
    raw.world.stepSimulation(0.02f, 0, 0.02f);
  }

  double ours = 0.0, bullet = 0.0;
  std::uint64_t ourAllocations = 0, rawAllocations = 0;
  long long ourResults = 0, rawResults = 0;
  for (auto _ : state) {
    // Kicks are applied before the clock and counters are read, and contacts are counted after
    // both have stopped, so only the two steps are compared.
    kick();
    std::uint64_t before = Allocations();
    const auto start = std::chrono::steady_clock::now();
    level.world.Step(0.02f);
    const auto middle = std::chrono::steady_clock::now();
    ourAllocations += Allocations() - before;
    before = Allocations();
    raw.world.stepSimulation(0.02f, 0, 0.02f);
    const auto end = std::chrono::steady_clock::now();
    rawAllocations += Allocations() - before;
    ours += Micros(middle - start);
    bullet += Micros(end - middle);
    ourResults += Touching(level.world.BulletWorld());
    rawResults += Touching(raw.world);
    ++step;
  }
  const double steps = static_cast<double>(state.iterations());
  state.counters["us_per_ragdoll_step"] = ours / steps;
  state.counters["us_per_ragdoll_step_raw"] = bullet / steps;
  state.counters["ratio_to_raw"] = ours / bullet;
  state.counters["allocs_per_ragdoll_step"] = static_cast<double>(ourAllocations) / steps;
  state.counters["allocs_per_ragdoll_step_raw"] = static_cast<double>(rawAllocations) / steps;
  state.counters["results_per_step"] = static_cast<double>(ourResults) / steps;
  state.counters["results_per_step_raw"] = static_cast<double>(rawResults) / steps;
}
BENCHMARK(BM_Ragdolls)->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv) {
  // Must precede anything that makes Bullet allocate: earlier blocks would go uncounted and later
  // be released through a function that did not allocate them.
  btAlignedAllocSetCustom(BulletAllocate, BulletFree);
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
