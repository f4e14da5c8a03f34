#pragma once

#include <array>
#include <cstdint>
#include <span>

#include "engine/math/Math.h"

namespace engine {
class Collider;
class Runtime;
class SceneObject;
}  // namespace engine

class AI;

namespace app {

/// What a player sees of the enemies: the living ones whose body shows on the screen and that
/// a line from the eye reaches, not hidden behind a wall. Candidates come from the scene (the
/// enemy colliders within the beam's reach of the eye); only the view decides what counts.
/// Looking allocates nothing.
class AutopilotView {
 public:
  /// One enemy in view.
  struct Sighting {
    AI* enemy = nullptr;
    int id = 0;                ///< the enemy's InstanceId
    engine::Vec3 point{0.0f};  ///< the centre of the first part of it that shows, world
    float distance = 0.0f;     ///< from the eye to that point, metres
    bool walking = false;      ///< its legs are moving
  };

  /// Enemies farther than this are out of the beam's reach and not worth a look, metres.
  static constexpr float kRange = 40.0f;

  explicit AutopilotView(engine::Runtime& runtime);

  /// Looks through the main camera at the screen's aspect and records what is in view; with no
  /// camera nothing is.
  void Look();
  /// What the last Look saw, nearest first.
  std::span<const Sighting> Seen() const { return {seen_.data(), count_}; }
  /// The sighting of the enemy with `id`, or null when the last Look did not see it.
  const Sighting* Find(int id) const;

 private:
  bool InSight(const AI& enemy, const engine::Mat4& viewProjection, engine::Vec3 eye,
               Sighting& sighting);
  /// The enemy `object` belongs to (AI::Of), remembered for the rest of the look:
  /// nothing in the scene changes while it looks, and the same parts come up again and again.
  AI* EnemyOf(const engine::SceneObject& object);

  engine::Runtime& runtime_;
  std::uint32_t enemyMask_ = 0;
  std::array<engine::Collider*, 1024> candidates_{};
  std::array<const engine::SceneObject*, 160> looked_{};
  std::array<Sighting, 32> seen_{};
  std::size_t count_ = 0;
  struct Owner {
    const engine::SceneObject* object = nullptr;
    AI* enemy = nullptr;
  };
  std::array<Owner, 64> owners_{};
  std::size_t ownerCount_ = 0;
};

}  // namespace app
