/*
 * Gives the physics tests a small runtime with its world, and short ways to spawn objects, add
 * colliders and step time. The layer table is global, so a PhysicsScene resets it both when made
 * and when destroyed. The spawning helpers are static and take no scene, so a PhysicsScene should
 * be alive before they are called. Names makes query results comparable whatever order they came
 * in.
 */
#pragma once

#include <algorithm>
#include <string>
#include <vector>

#include "engine/core/Runtime.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/Hit.h"
#include "engine/physics/Layers.h"
#include "engine/physics/PhysicsSystem.h"
#include "engine/physics/RigidBody.h"
#include "engine/physics/SphereCollider.h"

namespace physics_test {

using engine::Vec3;

/// A runtime with one physics step per frame (0.02 s), its world, and scene building helpers.
struct PhysicsScene {
  engine::Runtime runtime{engine::RuntimeOptions{0.02}};
  // Bound from `runtime`, so it must stay declared after it: members are initialised in the order
  // of declaration.
  engine::PhysicsSystem& world = runtime.System<engine::PhysicsSystem>();

  PhysicsScene() { engine::Layers::Reset(); }
  ~PhysicsScene() { engine::Layers::Reset(); }

  static engine::SceneObject* Spawn(const std::string& name, Vec3 position,
                                    engine::SceneObject* parent = nullptr) {
    engine::SceneObject* object = engine::SceneObject::Create(name, parent);
    // The position is in world space even under a parent: a child spawned at (-1, 3, 0) below a
    // root at (0, 3, 0) sits 1 m beside it.
    object->GetTransform().SetPosition(position);
    return object;
  }
  static engine::SphereCollider* Sphere(engine::SceneObject* object, float radius) {
    auto* collider = object->Add<engine::SphereCollider>();
    collider->SetRadius(radius);
    return collider;
  }
  static engine::BoxCollider* Box(engine::SceneObject* object, Vec3 size) {
    auto* collider = object->Add<engine::BoxCollider>();
    collider->SetSize(size);
    return collider;
  }
  static engine::CapsuleCollider* Capsule(engine::SceneObject* object, float radius, float height) {
    auto* collider = object->Add<engine::CapsuleCollider>();
    collider->SetRadius(radius);
    // The height is the whole length, round ends included.
    collider->SetHeight(height);
    return collider;
  }
  /// A static floor whose top face is at y = 0.
  static engine::SceneObject* Floor() {
    engine::SceneObject* floor = Spawn("Floor", Vec3(0, -0.5f, 0));
    // Sizes are full extents: 1 high round a centre at y = -0.5 puts the top at 0.
    Box(floor, Vec3(50, 1, 50));
    return floor;
  }
  /// Runs `steps` physics steps (one per frame).
  void Steps(int steps) { runtime.RunFrames(steps); }
};

/// Names of the objects of the colliders hit, sorted.
inline std::vector<std::string> Names(const engine::Hit* hits, int count) {
  std::vector<std::string> names;
  for (int i = 0; i < count; ++i) names.push_back(hits[i].collider->Owner().name);
  std::sort(names.begin(), names.end());
  return names;
}

inline std::vector<std::string> Names(engine::Collider* const* colliders, int count) {
  std::vector<std::string> names;
  for (int i = 0; i < count; ++i) names.push_back(colliders[i]->Owner().name);
  std::sort(names.begin(), names.end());
  return names;
}

}  // namespace physics_test
