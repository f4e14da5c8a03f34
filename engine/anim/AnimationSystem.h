#pragma once

#include "engine/anim/Animator.h"
#include "engine/anim/SlotList.h"
#include "engine/core/Runtime.h"

namespace engine {

/// The frame's animation stage: advances every enabled animator (in scaled time, or real time
/// for unscaled ones), then simulates every playing particle system in scaled time. Runs
/// after OnAfterFrame and before audio, UI layout and drawing.
class AnimationSystem final : public RuntimeSystem {
 public:
  explicit AnimationSystem(Runtime& runtime) : runtime_(runtime) {}

  void Add(Animator& animator) { animators_.Add(animator); }
  void Remove(Animator& animator) { animators_.Remove(animator); }

  /// Animators taking part now.
  int AnimatorCount() const { return animators_.Count(); }

  void Advance(float delta) override;
  /// After physics, before audio (which reads the animated positions).
  int Order() const override { return -50; }

 private:
  Runtime& runtime_;
  SlotList<Animator, &Animator::systemSlot_> animators_;
};

}  // namespace engine
