#pragma once

#include <string>
#include <string_view>

#include "engine/assets/AssetDatabase.h"

namespace engine {

/// Built-in resources by name, read from the shared database's "builtin" folder.
class BuiltIn {
 public:
  /// The asset in builtin/<name>.asset.json as a T, or null (the fault is logged).
  template <class T>
  static T* Load(std::string_view name) {
    return AssetDatabase::Shared().Load<T>("builtin/" + std::string(name) + ".asset.json");
  }
};

}  // namespace engine
