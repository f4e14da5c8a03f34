#pragma once

#include "engine/math/Pcg32.h"

namespace Varn::LumoToolkit {

/// A snapshot of a generator's complete internal state, as bytes (see engine::Pcg32::State).
class RandomState {
 public:
  explicit RandomState(const engine::Pcg32::State& state) : state(state) {}

  /// The serialised generator.
  const engine::Pcg32::State& State() const { return state; }

  bool operator==(const RandomState&) const = default;

 private:
  engine::Pcg32::State state;
};

}  // namespace Varn::LumoToolkit
