#pragma once

#include <cstdint>

#include "engine/assets/EngineType.h"
#include "engine/core/Event.h"
#include "game/flow/CoreBehaviour.h"

namespace engine {
class Transform;
}

/// Counts the level's score and announces every increase with the node it came from.
class ScoreController : public CoreBehaviour {
  ENGINE_TYPE(ScoreController)

 public:
  enum class ScoreType { DEFAULT_SCORE = 0 };
  /// (increase, node the score came from or null, kind).
  using ScoreEvent = engine::Event<int, engine::Transform*, ScoreType>;

  /// Raised after every increase; `Score()` is already the new total.
  ScoreEvent onScore;

  /// The level's score, 0 after a reset.
  std::int64_t Score() const { return score; }

  /// Adds `inc` and raises onScore with it narrowed to 32 bits.
  void IncScore(std::int64_t inc, engine::Transform* obj, ScoreType type);
  /// Score back to 0, without an event.
  void Reset() { score = 0; }
  /// Score back to 0, without an event.
  void Setup() { score = 0; }

 private:
  std::int64_t score = 0;
};
