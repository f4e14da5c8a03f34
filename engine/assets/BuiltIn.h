#pragma once

#include <string>
#include <string_view>

#include "engine/assets/AssetDatabase.h"

namespace engine {

/// Built-in resources by name: assets compiled into the program (Embed; the build writes the
/// Version asset this way), else the shared database's "builtin" folder.
class BuiltIn {
 public:
  /// The built-in asset `name` as a T, or null (the fault is logged).
  template <class T>
  static T* Load(std::string_view name) {
    const std::string path = "builtin/" + std::string(name) + ".asset.json";
    if (AssetDatabase* embedded = Embedded(path)) return embedded->Load<T>(path);
    return AssetDatabase::Shared().Load<T>(path);
  }

  /// Compiles the asset text `json` into the program as built-in resource `name`; call it
  /// during static initialisation. Returns true, for use in a static initialiser.
  static bool Embed(std::string_view name, std::string json);

 private:
  // The database of the embedded resources when it holds `path`, else null.
  static AssetDatabase* Embedded(const std::string& path);
};

}  // namespace engine
