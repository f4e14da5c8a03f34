#pragma once

#include <vector>

#include "engine/assets/TypeBuilder.h"

namespace Varn::LumoToolkit::Inventory {

/// A list of transaction units, stored as `{"content": [...]}`.
template <class TU>
class TransactionUnitList {
 public:
  std::vector<TU> content;

  static void DescribeFields(engine::TypeBuilder<TransactionUnitList>& t) {
    t.Field("content", &TransactionUnitList::content);
  }
};

}  // namespace Varn::LumoToolkit::Inventory
