#pragma once

#include <vector>

#include "engine/assets/EngineType.h"
#include "engine/core/Component.h"
#include "engine/core/Object.h"

namespace engine {
class Animator;
class Joint;
class RigidBody;
}  // namespace engine

/// Switches a character between its animated body (kinematic parts that follow the animation)
/// and a limp ragdoll (simulated parts).
class RagdollScript : public engine::Component {
  ENGINE_TYPE(RagdollScript)

 public:
  /// Disabled while the ragdoll is active.
  engine::Ref<engine::Animator> animator;
  /// Every rigid body of the character, found when it is created.
  const std::vector<engine::Ref<engine::RigidBody>>& ListBody() const { return listBody; }
  /// The ragdoll is active.
  bool IsActive() const { return isActive; }

  /// Simulated bodies when `active`, kinematic ones following the animation otherwise.
  void ActiveRagdoll(bool active);
  /// Solver passes each step for the ragdoll's joints (0: the world's); back to the world's when
  /// the ragdoll is switched off.
  void SetJointSolverIterations(int iterations);

  void OnCreate() override;

 private:
  std::vector<engine::Ref<engine::RigidBody>> listBody;
  std::vector<engine::Ref<engine::Joint>> joints;
  // True at construction, so that the switch-off at creation takes effect.
  bool isActive = true;
};
