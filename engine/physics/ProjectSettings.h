#pragma once

#include <string>
#include <vector>

#include "engine/assets/Asset.h"
#include "engine/assets/EngineType.h"
#include "engine/physics/Layers.h"

namespace engine {

class AssetDatabase;

/// The project settings asset (settings/ProjectSettings.asset.json): the 32 layer names and
/// the collision matrix that Layers uses, and the draw layers of SortingLayers.
class ProjectSettings final : public Asset {
  ENGINE_TYPE(ProjectSettings)

 public:
  /// Where the project's settings live, below the assets root.
  static constexpr const char* kPath = "settings/ProjectSettings.asset.json";

  /// Layer names by index, at most 32; missing ones are unnamed.
  std::vector<std::string> layers;
  /// 32 rows of 32 characters: column b of row a is '1' when layers a and b collide, '0' when
  /// not. An empty list lets every layer collide.
  std::vector<std::string> collisionMatrix;
  /// Draw layer names, drawn first to last; "Default" is among them (put first when missing).
  std::vector<std::string> sortingLayers{"Default"};

  /// The layer settings these fields give. A fault (too many names, a row of the wrong length
  /// or with other characters) is appended to `faults` as "/pointer: what is wrong", and the
  /// defaults stand in for the faulty part.
  LayerSettings ToLayerSettings(std::vector<std::string>* faults = nullptr) const;

  /// Loads the settings asset from `database` and applies its layers and draw layers. When it is
  /// missing or broken the layers keep their defaults (the database reports why) and false is
  /// returned.
  static bool ApplyFrom(AssetDatabase& database);
};

}  // namespace engine
