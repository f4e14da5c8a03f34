#pragma once

#include <cstdint>

#include "engine/assets/TypeBuilder.h"

namespace Varn::LumoToolkit::Inventory {

/// A kind with a count: a reward to add or a cost to pay.
template <class T>
class TransactionUnit {
 public:
  T type{};
  std::int64_t count = 0;

  TransactionUnit() = default;
  TransactionUnit(T type_, std::int64_t count_) : type(std::move(type_)), count(count_) {}

  static void DescribeFields(engine::TypeBuilder<TransactionUnit>& t) {
    t.Field("type", &TransactionUnit::type);
    t.Field("count", &TransactionUnit::count);
  }
};

}  // namespace Varn::LumoToolkit::Inventory
