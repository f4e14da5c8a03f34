#pragma once

#include "engine/assets/TypeBuilder.h"

namespace Varn::LumoToolkit {

/// One weighted entry of a pool drawn by RandomPoolUtils. Plain record, authored in
/// configuration assets.
template <class T>
struct RandomPoolElement {
  using ElementType = T;

  /// What a draw returns.
  T element{};
  /// Relative chance; 0 or less is never drawn.
  int weight = 1;

  static void DescribeFields(engine::TypeBuilder<RandomPoolElement>& t) {
    t.Field("element", &RandomPoolElement::element);
    t.Field("weight", &RandomPoolElement::weight);
  }
};

}  // namespace Varn::LumoToolkit
