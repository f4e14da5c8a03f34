#pragma once

#include <cstddef>
#include <iterator>

#include "engine/math/Pcg32.h"
#include "toolkit/utils/RandomState.h"

namespace Varn::LumoToolkit {

/// Draws over a caller-owned generator: a fair coin, closed integer ranges, float ranges,
/// uniform picks from lists, and a snapshot of the generator's state.
class RandomExtensions {
 public:
  RandomExtensions() = delete;

  /// A fair coin: next double ≥ 0.5.
  static bool Bool(engine::Pcg32& random);

  /// Uniform int in the closed range between `n1` and `n2`, given in either order; equal ends
  /// return at once without drawing.
  static int MinMax(engine::Pcg32& random, int n1, int n2);

  /// Float in [min, max): min + (max − min) · next double, in double precision.
  static float MinMax(engine::Pcg32& random, float min, float max);

  /// Uniform index in [0, listCount − 1]; 1 takes no draw.
  static int ListIndex(engine::Pcg32& random, int listCount) {
    return MinMax(random, 0, listCount - 1);
  }

  /// Uniform index into `collection` (anything std::size accepts).
  template <class Collection>
  static int ListIndex(engine::Pcg32& random, const Collection& collection) {
    return ListIndex(random, static_cast<int>(std::size(collection)));
  }

  /// Uniform element of `list`; an empty list throws std::out_of_range.
  template <class List>
  static const auto& ListElem(engine::Pcg32& random, const List& list) {
    const int index = ListIndex(random, list);
    return list.at(static_cast<std::size_t>(index));
  }

  /// The generator's complete state.
  static RandomState Save(const engine::Pcg32& random) { return RandomState(random.SaveState()); }

  /// A new generator that continues exactly where the saved one was.
  static engine::Pcg32 Restore(const RandomState& state) {
    return engine::Pcg32::FromState(state.State());
  }
};

}  // namespace Varn::LumoToolkit
