#pragma once

#include <vector>

#include "engine/assets/EngineType.h"
#include "engine/core/Object.h"
#include "engine/math/Math.h"
#include "game/flow/CoreBehaviour.h"

class HitTarget;

/// The drift of one flying body: its direction, whether it still rises, and the ranges new
/// directions are drawn from. Every step it has each of its major parts turn it into velocity,
/// so a crowd's parts that carry nothing cost the step nothing.
class BalloonDir : public CoreBehaviour {
  ENGINE_TYPE(BalloonDir)

 public:
  /// The parts that deflate with this drift.
  std::vector<engine::Ref<HitTarget>> hitTarget;

  /// Current direction; its length scales the speed.
  engine::Vec3 dirFly() const { return dirFly_; }
  /// The drift is on (never off again).
  bool active() const { return active_; }
  /// Rising phase: the major part uses the low force factor.
  bool isGoingUp() const { return isGoingUp_; }

  /// Starts, or restarts, the drift; `isOj` tells an object from a character.
  void Active(bool isOj);
  /// Ends the rising phase and allows random directions.
  void CanRandomDir();
  /// `part` carries this drift from now on: it pushes its body every step, in the order the
  /// parts joined. A part joins once.
  void AddMajor(HitTarget& part);

  void OnCreate() override;
  void OnStep() override;
  void OnFrame() override;

 private:
  engine::Vec3 RandomVector() const;
  void SetRdmDir();

  engine::Vec3 dirFly_{0.0f};
  bool active_ = false;
  bool isGoingUp_ = false;
  float timeRdmDir = 0.0f;
  bool isObject = false;
  bool canRdmDir = false;
  std::vector<engine::Ref<HitTarget>> majors_;
  engine::Vec3 minMaxXForDir{0.0f};
  engine::Vec3 minMaxYForDir{0.0f};
  engine::Vec3 minMaxZForDir{0.0f};
};
