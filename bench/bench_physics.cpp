// The queries of one physics step of play: the weapon's sphere cast and the rig's two clear-way
// capsule overlaps, among 100 enemies of 9 capsules each; the same queries made on Bullet
// directly for comparison; and a step with every enemy walking.

#include "bench/AllocCounter.h"

#include <benchmark/benchmark.h>
#include <btBulletDynamicsCommon.h>

#include <array>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <span>
#include <vector>

#include "engine/core/Runtime.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/Hit.h"
#include "engine/physics/Layers.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/RigidBody.h"

// Bullet allocates through its own allocator, which goes to malloc and not to operator new:
// those are counted here, the rest by the shared counter.
namespace {
std::uint64_t bulletAllocations = 0;

void* BulletAllocate(std::size_t size) {
  ++bulletAllocations;
  return std::malloc(size);
}
void BulletFree(void* p) {
  std::free(p);
}

std::uint64_t Allocations() {
  return bench::AllocationCount() + bulletAllocations;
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
constexpr float kWayRadius = 6.0f;
constexpr float kNearZoneRadius = 2.0f;

// A capsule bone of an enemy: local position, along x or y, radius and end-to-end height.
struct Bone {
  Vec3 position;
  bool across;
  float radius;
  float height;
};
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
  engine::PhysicsWorld& world = runtime.System<engine::PhysicsWorld>();
  std::vector<SceneObject*> enemies;
  std::uint32_t enemyMask = engine::Layers::Mask("Enemy");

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
        if (bone.across) capsule->SetAxis(engine::CapsuleCollider::Direction::X);
      }
      enemies.push_back(root);
    }
    runtime.RunFrames(2);
  }

  // The weapon's aim sweeps across the crowd from one step to the next.
  static Vec3 Aim(int step) {
    const float yaw = glm::radians(-25.0f + 50.0f * static_cast<float>(step % 16) / 15.0f);
    return Vec3(std::sin(yaw), -0.02f, std::cos(yaw));
  }
};

// Our queries: what the weapon and the rig ask in one step.
int OurQueries(Level& level, int step, std::span<Hit> hits, std::span<Collider*> found) {
  int n = level.world.SphereCast(kMuzzle, kCastRadius, Level::Aim(step), kCastLength, hits);
  n += level.world.OverlapCapsule(Vec3(0, -50, 0), Vec3(0, 50, 0), kWayRadius, level.enemyMask,
                                  found);
  n += level.world.OverlapCapsule(kWaypoint + Vec3(0, -10, 0), kWaypoint + Vec3(0, 10, 0),
                                  kNearZoneRadius, level.enemyMask, found);
  return n;
}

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
    if (count < capacity) ++count;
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
  btScalar addSingleResult(btManifoldPoint&, const btCollisionObjectWrapper* a, int, int indexA,
                           const btCollisionObjectWrapper* b, int, int indexB) override {
    // The query object is one side; the other is what was touched.
    const bool firstIsQuery = a->getCollisionObject()->getUserPointer() == nullptr;
    const std::pair<const btCollisionObject*, int> key =
        firstIsQuery ? std::pair(b->getCollisionObject(), indexB)
                     : std::pair(a->getCollisionObject(), indexA);
    for (int i = 0; i < count; ++i)
      if (seen[i] == key) return 0;
    if (count < static_cast<int>(seen.size())) seen[count++] = key;
    return 0;
  }
};

// The same three queries made on Bullet directly.
struct RawQueries {
  btSphereShape ball{kCastRadius};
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
    sweep.mask = engine::Layers::DefaultQueryMask();
    sweep.capacity = 1024;
    const btQuaternion same = btQuaternion::getIdentity();
    world.convexSweepTest(&ball, btTransform(same, btVector3(kMuzzle.x, kMuzzle.y, kMuzzle.z)),
                          btTransform(same, btVector3(end.x, end.y, end.z)), sweep);
    EveryContact wayContacts;
    wayContacts.mask = level.enemyMask;
    world.contactTest(&way, wayContacts);
    EveryContact nearContacts;
    nearContacts.mask = level.enemyMask;
    world.contactTest(&near, nearContacts);
    return sweep.count + wayContacts.count + nearContacts.count;
  }
};

double Micros(std::chrono::steady_clock::duration d) {
  return std::chrono::duration<double, std::micro>(d).count();
}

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
    const float dz = step % 200 < 100 ? -0.02f : 0.02f;
    for (SceneObject* enemy : level.enemies) {
      engine::Transform& t = enemy->GetTransform();
      t.SetPosition(t.Position() + Vec3(0, 0, dz));
    }
    level.world.Step(0.02f);
    (void)OurQueries(level, step, hits, found);
    ++step;
  };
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

}  // namespace

int main(int argc, char** argv) {
  btAlignedAllocSetCustom(BulletAllocate, BulletFree);
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
