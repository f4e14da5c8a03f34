#pragma once

#include <array>
#include <string>

#include "engine/assets/EngineType.h"
#include "engine/core/Event.h"
#include "engine/core/Object.h"
#include "engine/math/Math.h"
#include "game/flow/CoreBehaviour.h"

namespace engine {
class Animator;
class SceneObject;
class Transform;
}  // namespace engine

class HitTarget;
class Player;
class RagdollScript;
class Section;

/// An enemy character: faces the rig until its section plays, then walks at it; its seven
/// inflatable parts drive its limb layers, its low-gravity walk and its death into a ragdoll that
/// rises, is released to drift, and is destroyed once it leaves the height band.
class AI final : public CoreBehaviour {
  ENGINE_TYPE(AI)

 public:
  /// The character's animator: the bools "walk" and "LowGravity" and the four limb layers.
  engine::Ref<engine::Animator> animator;
  /// Switches between the animated body and the ragdoll.
  engine::Ref<RagdollScript> ragdollScript;
  /// The seven body parts.
  engine::Ref<HitTarget> leftLeg;
  engine::Ref<HitTarget> rightLeg;
  engine::Ref<HitTarget> leftArm;
  engine::Ref<HitTarget> rightArm;
  engine::Ref<HitTarget> head;
  engine::Ref<HitTarget> topBody;
  engine::Ref<HitTarget> bottomBody;
  /// Animator layers showing each inflated limb.
  std::string layerLeftLeg;
  std::string layerRightLeg;
  std::string layerLeftArm;
  std::string layerRightArm;
  /// How fast this kind of character walks, as a share of the tuning's walk speeds (1: as
  /// tuned; a big slow kind below 1, a small quick one above).
  float walkSpeedScale = 1.0f;
  /// Raised when the character dies; may be raised more than once.
  engine::Event<> OnDie;
  /// The rig to walk at; set by the core controller.
  engine::Ref<engine::Transform> target;

  /// The character `object` is a part of: the first AI on it or above it, or null. What
  /// object.FindUp<AI>() finds, told by the components' exact type: the physics queries ask it
  /// for every part they meet.
  static AI* Of(const engine::SceneObject& object);

  /// The character's section is the current one.
  bool isActive() const { return active; }
  bool Dead() const { return dead; }
  /// The character may walk (from its section's start).
  bool CanMove() const { return canMove; }
  /// The character has died and taken off.
  bool isFly() const { return fly; }
  /// The dead body still holds the rig back.
  bool needDisable() const { return disable; }
  /// The low-gravity pose is on.
  bool LowGravity() const { return lowGravity; }
  /// Whether the animator's "walk" bool is on (walking at the rig this step).
  bool Walking() const { return walking; }
  /// The part recorded as carrying the flying body; may be null.
  HitTarget* HitTargetMax() const;
  /// The section the character was started in; may be null.
  Section* GetSection() const;

  void ActiveAI(bool isActiveNow) { active = isActiveNow; }
  /// Records the section and the rig, allows walking and arms the death tests.
  void StartSection(Section* newSection, Player* player);
  /// One walking step along `dir` at `speed` metres per second, then faces the target (yaw only).
  void MoveDir(engine::Vec3 dir, float speed);
  /// Kills the character, with `targetPart` as the part that carries it.
  void DieNow(HitTarget* targetPart);
  /// The most inflated part (ties keep the earlier of topBody, bottomBody, head, leftLeg,
  /// leftArm, rightArm, rightLeg); null when every weight is 0 or below.
  HitTarget* GetMaxTarget() const;

  void OnFrame() override;
  void OnStep() override;
  void OnDestroyed() override;

 private:
  void Setup();
  void Unsubscribe();
  void ChangeLeftLeg(float ratio);
  void ChangeRightLeg(float ratio);
  void ChangeLeftArm(float ratio);
  void ChangeRightArm(float ratio);
  void ChangeHead(float ratio);
  void ChangeTopBody(float ratio);
  void ChangeBottomBody(float ratio);
  void ChangeLayerWeight(const std::string& name, float w);
  void checkNeedLowGravity();
  void checkNeedRadoll();
  void CheckNeedFlyAway();
  void forceFlyAway();
  void SetWalk(bool walk);

  float wLeftLeg = 0.0f;
  float wRightLeg = 0.0f;
  float wLeftArm = 0.0f;
  float wRightArm = 0.0f;
  float wHead = 0.0f;
  float wTopBody = 0.0f;
  float wBottomBody = 0.0f;
  bool needRagdoll = false;
  bool needFlyAway = false;
  engine::Ref<Section> section;
  engine::Ref<Player> currentPlayer;
  bool lowGravity = false;
  float timeDisable = 0.0f;
  bool active = false;
  bool dead = false;
  bool canMove = false;
  bool fly = false;
  bool disable = false;
  engine::Ref<HitTarget> hitTargetMax;
  bool walking = false;
  // The part handlers' subscriptions, one per part, in the order of Setup.
  std::array<engine::ListenerId, 7> partListeners{};
};
