#pragma once

#include <utility>

#include "engine/core/Services.h"

namespace engine {

/// A static data member that is a field of the current services object's state S: reading it
/// reads `member` of Services::Of<S>(), assigning writes it. For classes whose public static
/// fields are part of their interface (`VibrationManager::Enabled = false;`), so the field
/// belongs to the session and a test's fresh services object starts it anew.
template <class S, class V, V S::*member>
class ServiceValue {
 public:
  /// The field itself, in the current services object.
  static V& Get() { return Services::Of<S>().*member; }

  operator V() const { return Get(); }
  ServiceValue& operator=(V value) {
    Get() = std::move(value);
    return *this;
  }
  ServiceValue& operator=(const ServiceValue& other) { return *this = V(other); }
};

}  // namespace engine
