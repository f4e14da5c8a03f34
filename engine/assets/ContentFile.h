#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "engine/assets/FieldContext.h"
#include "engine/assets/Json.h"

namespace engine {

class AssetDatabase;
class Asset;
class Scene;
class SceneObject;
class Transform;
class TypeInfo;

/// One content file being read into the database: builds its objects, components or asset,
/// keeps its local ids and resolves `{"ref": id}` once the file is built. Internal to the
/// asset database.
class ContentFile final : public RefResolver {
 public:
  ContentFile(AssetDatabase& database, std::string path, std::vector<Problem>& problems);

  ReadContext& Context() { return ctx_; }
  const std::string& Path() const { return path_; }

  /// Parses `text`; reports and returns false when it is not JSON.
  bool Parse(const std::string& text, Json& out);
  /// Builds the object `node` and everything below it, under `parent` or as a root of
  /// `scene`. A root built with `inactive` starts inactive; `authoredActive` gets its flag.
  SceneObject* BuildObject(const Json& node, Scene& scene, SceneObject* parent, bool inactive,
                           bool* authoredActive, const std::string& defaultName);
  /// Reads an asset file's fields into `asset` of type `type` (the "type" member is skipped).
  void ReadAsset(const Json& node, const TypeInfo& type, Asset& asset);
  /// Sets every `{"ref": id}` read from this file.
  void ResolveLocal();

  void LocalRef(std::int64_t id, const RefSlot& slot, ReadContext& ctx) override;
  void AssetRef(std::string_view path, const RefSlot& slot, ReadContext& ctx) override;

 private:
  struct Target {
    Object* object;
    std::string pointer;
  };
  struct PendingLocal {
    std::int64_t id;
    RefSlot slot;
    std::string pointer;
  };

  void BuildComponents(const Json& list, SceneObject& object);
  void BuildComponent(const Json& entry, SceneObject& object);
  void ReadTransform(const Json& node, Transform& transform);
  // Reads an "id" member and registers `target` under it; null target: a failed component.
  void RegisterId(const Json& id, Object* target);
  std::string WrongTarget(std::int64_t id, const Object& target, const RefSlot& slot) const;

  AssetDatabase& database_;
  std::string path_;
  ReadContext ctx_;
  std::unordered_map<std::int64_t, Target> ids_;
  std::unordered_set<std::int64_t> failedIds_;
  std::vector<PendingLocal> pendingLocal_;
};

}  // namespace engine
