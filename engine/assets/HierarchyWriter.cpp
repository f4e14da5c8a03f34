/*
 * Writes a scene object and everything below it as template JSON, in two passes over the tree. The
 * first gives ids to objects and components; the second builds the JSON, leaving each component's
 * fields to the field codec, which names references through the same ids. Since numbering is
 * finished first, a reference may point to an object written later.
 */
#include "engine/assets/HierarchyWriter.h"

#include <unordered_map>

#include "engine/assets/AssetDatabase.h"
#include "engine/assets/FieldCodec.h"
#include "engine/assets/TypeRegistry.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"

namespace engine {
namespace {

class Namer final : public RefNamer {
 public:
  explicit Namer(const AssetDatabase* database) : database_(database) {}

  // Ids follow the walk: the object, its components from index 1, then its children. A root with
  // two such components and one child gets 1, the components 2 and 3, and the child 4.
  void Number(const SceneObject& object) {
    ids_[&object] = next_++;
    for (int i = 1; i < object.ComponentCount(); ++i) ids_[object.ComponentAt(i)] = next_++;
    for (int i = 0; i < object.ChildCount(); ++i) Number(*object.Child(i));
  }
  // Throws std::out_of_range for an object that Number did not visit.
  std::int64_t Id(const Object& object) const { return ids_.at(&object); }

  // Ids are tried first, so a target inside the hierarchy becomes a local reference even if it
  // also has an asset path.
  Json Name(const Object& target) const override {
    if (auto it = ids_.find(&target); it != ids_.end()) return Json{{"ref", it->second}};
    // A transform is named by its object's id.
    if (const auto* transform = dynamic_cast<const Transform*>(&target))
      if (auto it = ids_.find(&transform->Owner()); it != ids_.end())
        return Json{{"ref", it->second}};
    if (const auto* asset = dynamic_cast<const Asset*>(&target); asset && !asset->Path().empty())
      return Json{{"asset", asset->Path()}};
    if (database_) {
      // A component is looked up through its owning object; an empty path falls through to null.
      const Object* root = &target;
      if (const auto* component = dynamic_cast<const Component*>(&target))
        root = &component->Owner();
      if (std::string path = database_->PathOf(*root); !path.empty()) return Json{{"asset", path}};
    }
    return nullptr;
  }

 private:
  const AssetDatabase* database_;
  std::unordered_map<const Object*, std::int64_t> ids_;
  std::int64_t next_ = 1;
};

Json WriteObject(const SceneObject& object, const Namer& namer, WriteContext& ctx) {
  Json out = Json::object();
  out["id"] = namer.Id(object);
  out["name"] = object.name;
  out["active"] = object.ActiveSelf();
  out["layer"] = object.Layer();
  const Transform& t = object.GetTransform();
  Json transform = Json::object();
  const Vec3 position = t.LocalPosition();
  const Vec3 euler = t.LocalEuler();
  const Vec3 scale = t.LocalScale();
  transform["position"] = detail::FloatsJson(&position[0], 3);
  transform["rotation"] = detail::FloatsJson(&euler[0], 3);
  transform["scale"] = detail::FloatsJson(&scale[0], 3);
  out["transform"] = std::move(transform);
  Json components = Json::array();
  for (int i = 1; i < object.ComponentCount(); ++i) {
    const Component& component = *object.ComponentAt(i);
    const TypeInfo* type = TypeRegistry::Instance().FindFor(component);
    if (!type) continue;
    // Fields are collected apart so that type, id and enabled go into the entry ahead of them.
    Json fields;
    detail::WriteRecord(*type, type->Cast(&component), fields, ctx);
    Json entry = Json::object();
    entry["type"] = type->Name();
    entry["id"] = namer.Id(component);
    if (!component.Enabled()) entry["enabled"] = false;
    for (auto& [name, value] : fields.items()) entry[name] = std::move(value);
    components.push_back(std::move(entry));
  }
  out["components"] = std::move(components);
  Json children = Json::array();
  for (int i = 0; i < object.ChildCount(); ++i)
    children.push_back(WriteObject(*object.Child(i), namer, ctx));
  out["children"] = std::move(children);
  return out;
}

}  // namespace

Json WriteHierarchy(const SceneObject& root, const AssetDatabase* database) {
  Namer namer(database);
  namer.Number(root);
  // The context keeps only a pointer to namer, so namer must outlive it.
  WriteContext ctx(FieldMode::Authored, &namer);
  return WriteObject(root, namer, ctx);
}

}  // namespace engine
