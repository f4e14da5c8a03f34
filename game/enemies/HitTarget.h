#pragma once

#include <vector>

#include "engine/assets/EngineType.h"
#include "engine/core/Event.h"
#include "engine/core/Object.h"
#include "game/flow/CoreBehaviour.h"
#include "toolkit/vibration/VibrationManager.h"

namespace engine {
class RigidBody;
class SkinnedMesh;
}  // namespace engine

class AI;
class BalloonDir;
class ScaleCollider;

/// Something the beam inflates: a body part of an enemy or a free object. Each hit grows it
/// from its rest size toward maxScale; the fraction reached goes to its character, a full part
/// hands later hits on to the nearest living parts of its body, and a part made major pushes
/// its body along its drift every step.
class HitTarget : public CoreBehaviour {
  ENGINE_TYPE(HitTarget)

 public:
  using VibrationType = Varn::LumoToolkit::Vibration::VibrationManager::VibrationType;

  /// Per-part factor on the inflation speed (character parts).
  float ratioSpeedSizeUp = 1.0f;
  /// A free object: object tuning, and it takes off by itself.
  bool isObject = false;
  /// Collider resizing driven by the ratio; may be empty.
  engine::Ref<ScaleCollider> scaleCollider;
  /// When set, every hit goes to this part and this one keeps no state.
  engine::Ref<HitTarget> link;
  /// Full size (scale value).
  int maxScale = 10;
  /// Lowest size deflation can bring the part to.
  int minScaleDown = 10;
  /// When set, the size is the weight (0–100) of its blend shape 0, the inflated look; when
  /// empty, the uniform local scale of the part's object.
  engine::Ref<engine::SkinnedMesh> visual;
  /// The drift of the body this part belongs to.
  engine::Ref<BalloonDir> balloonDir;
  /// A SMALL vibration on every inflating hit.
  bool vibrationOnHit = false;
  /// A vibration of deathVibrationType when the part becomes full.
  bool vibrationOnDeath = false;
  VibrationType deathVibrationType = VibrationType::SMALL;
  /// The parts touching this one, as authored (directed).
  std::vector<engine::Ref<HitTarget>> adjacentHitTarget;
  /// The character the part belongs to; empty for objects.
  engine::Ref<AI> ai;
  /// Raised with the new ratio after every inflating hit.
  engine::Event<float> onHit;
  /// Raised when the part becomes full.
  engine::Event<> onDie;

  /// The part is full.
  bool Dead() const { return dead; }
  void SetDead(bool isDead) { dead = isDead; }
  /// Inflation fraction, 0–1.
  float Ratio() const { return ratio; }
  /// The current size: the blend weight of `visual`, else the uniform local scale.
  float Size() const;
  /// This part carries the drift of its body.
  bool IsDirMajor() const { return isDirMajor; }

  /// One hit; `damages` is forwarded to the parts a hit is handed on to.
  void OnHit(int damages, bool recursive);
  /// OnHit(damage, false) unless this part is `origin`.
  void RecursiveHit(int damage, HitTarget* origin);
  /// One deflation step (every frame while the body's drift deflates it).
  void SizeDown();
  /// Makes this part carry its body's drift; starts or restarts the drift.
  void makeMajorDir();
  /// Switches the drift from rising to random wandering.
  void CanRandomDir();
  /// True for every part.
  bool isTargetable() const { return true; }

  /// A major part's push of its body along its drift, once a step (its drift calls it).
  void PushAlongDrift();

  void OnCreate() override;

 private:
  void SetSize(float size);
  void CreateTreeHit();
  void RecursiveTree(HitTarget* hitTarget, int weight);
  bool weightToFrowUp(int id) const;
  float RatioOf(float size) const;
  bool HasVisual() const { return static_cast<bool>(visual); }

  bool dead = false;
  engine::Ref<engine::RigidBody> body;
  float minScale = 0.0f;
  float ratio = 0.0f;
  bool isDirMajor = false;
  std::vector<engine::Ref<HitTarget>> hitList;
  std::vector<int> weightHitList;
  int maxWeight = 0;
  bool sizeDown = false;
  float refRatio = 0.0f;
};
