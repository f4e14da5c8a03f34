#pragma once

#include <string>

#include "engine/assets/TypeRegistry.h"
#include "engine/core/Event.h"
#include "engine/core/Object.h"
#include "game/flow/CoreBehaviour.h"

namespace engine {
class Transform;
}

class Player;
class Section;

/// An enemy character: faces the rig until its section plays, then walks at it; inflated
/// enough, it dies into a ragdoll and floats away.
class AI : public CoreBehaviour {
  ENGINE_TYPE(AI)

 public:
  /// Animator layers showing each inflated limb.
  std::string layerLeftLeg;
  std::string layerRightLeg;
  std::string layerLeftArm;
  std::string layerRightArm;
  /// Raised when the character dies; may be raised more than once.
  engine::Event<> OnDie;
  /// The rig to walk at; set by the core controller.
  engine::Ref<engine::Transform> target;

  /// The character's section is the current one.
  bool isActive() const { return active; }
  bool Dead() const { return dead; }
  /// The character may walk (from its section's start).
  bool CanMove() const { return canMove; }
  /// The character has died and taken off.
  bool isFly() const { return fly; }
  /// The dead body still holds the rig back.
  bool needDisable() const { return disable; }

  void ActiveAI(bool isActiveNow) { active = isActiveNow; }
  /// Records the section and the rig, allows walking and arms the death tests.
  void StartSection(Section* newSection, Player* player);

 private:
  void Setup();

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
};
