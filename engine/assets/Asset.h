#pragma once

#include <string>

#include "engine/core/Object.h"

namespace engine {

/// Base of configuration assets: read-only data loaded from `*.asset.json` files and owned by
/// the AssetDatabase (or by whoever made it in code).
class Asset : public Object {
 public:
  /// Path of its file relative to the assets root ("tuning/Core.asset.json"); empty for an
  /// asset made in code.
  const std::string& Path() const { return path_; }

 private:
  friend class AssetDatabase;
  std::string path_;
};

}  // namespace engine
