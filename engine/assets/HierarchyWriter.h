#pragma once

#include "engine/assets/Json.h"

namespace engine {

class AssetDatabase;
class SceneObject;

/// The template JSON of `root` and everything below it, in the form the asset database reads:
/// each object with "id", "name", "active", "layer", "transform", "components" and
/// "children"; ids are given in walk order. References inside the hierarchy are written as
/// {"ref": id}, assets and (when `database` knows them) templates as {"asset": path}, anything
/// else as null. For authoring tools and content generators.
Json WriteHierarchy(const SceneObject& root, const AssetDatabase* database = nullptr);

}  // namespace engine
