#include "engine/anim/AnimationSystem.h"

#include <exception>

#include "engine/core/Log.h"

namespace engine {

void AnimationSystem::Advance(float delta) {
  const float real = runtime_.GetClock().RealDelta();
  // Animators enabled by an event this frame join at the end and start next frame.
  const std::size_t count = animators_.Size();
  // A crowd's animators, their run state and the transforms they pose lie all over the heap:
  // each is asked for a few turns ahead, in the order one needs the other.
  auto ahead = [&](std::size_t i, std::size_t turns) -> const Animator* {
    return i + turns < count ? animators_.At(i + turns) : nullptr;
  };
  for (std::size_t i = 0; i < count; ++i) {
    if (const Animator* next = ahead(i, 4)) {
      __builtin_prefetch(&next->controller_);
      __builtin_prefetch(&next->targets_);
      __builtin_prefetch(&next->driven_);
    }
    if (const Animator* next = ahead(i, 3)) next->PrefetchRunState();
    if (const Animator* next = ahead(i, 2)) next->PrefetchTargets();
    if (const Animator* next = ahead(i, 1)) next->PrefetchTargetWatchers();
    Animator* animator = animators_.At(i);
    if (!animator) continue;
    try {
      animator->Advance(animator->UnscaledTime() ? real : delta);
    } catch (const std::exception& e) {
      Log::Error("Animator on '" + animator->DisplayName() + "' failed: " + e.what(), animator);
    }
  }
  animators_.Compact();
  const std::size_t systems = particles_.Size();
  for (std::size_t i = 0; i < systems; ++i)
    if (Particles* p = particles_.At(i)) p->Simulate(delta);
  particles_.Compact();
}

}  // namespace engine
