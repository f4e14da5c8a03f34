/*
 * Turns the parsed JSON of one file into live scene objects, components or asset fields, reporting
 * problems at their JSON pointer and carrying on with the rest where it can. BuildObject recurses
 * through children and hands components to BuildComponent; both register ids in ids_, or in
 * failedIds_ when a component could not be made. References met while fields are read come back
 * through LocalRef and AssetRef, which only queue them. ResolveLocal has to run after the whole
 * file is built, because an id may be defined later in the file than a reference to it.
 */
#include "engine/assets/ContentFile.h"

#include <array>

#include "engine/assets/AssetDatabase.h"
#include "engine/assets/FieldCodec.h"
#include "engine/assets/TypeRegistry.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"

namespace engine {
namespace {

// Members BuildComponent handles itself. ReadRecord would otherwise look these up as fields and
// report them as unknown, so a member newly handled there has to be listed here too.
constexpr std::array<std::string_view, 3> kComponentMembers = {"type", "id", "enabled"};
constexpr std::array<std::string_view, 1> kAssetMembers = {"type"};

}  // namespace

// path_ is declared before ctx_, so it takes its copy before the parameter is moved into ctx_.
// Swapping the two members could leave path_ blank.
ContentFile::ContentFile(AssetDatabase& database, std::string path, std::vector<Problem>& problems)
    : database_(database),
      path_(path),
      ctx_(FieldMode::Authored, std::move(path), &problems, this) {}

bool ContentFile::Parse(const std::string& text, Json& out) {
  std::string error;
  if (ParseJsonText(text, out, error)) return true;
  ctx_.Report("not valid JSON: " + error);
  return false;
}

// A node that is not an object gives null and leaves authoredActive untouched. A bad member is
// reported and its default kept, so the object is still made.
SceneObject* ContentFile::BuildObject(const Json& node, Scene& scene, SceneObject* parent,
                                      bool inactive, bool* authoredActive,
                                      const std::string& defaultName) {
  if (!node.is_object()) {
    ctx_.Report(std::string("expected an object, found ") + JsonTypeName(node));
    return nullptr;
  }
  std::string name = defaultName;
  bool active = true;
  std::int64_t layer = 0;
  // The first pass only remembers where these are: they need the object, and the object cannot be
  // created until its name and active flag are known, whatever order the file lists them in.
  const Json* id = nullptr;
  const Json* transform = nullptr;
  const Json* components = nullptr;
  const Json* children = nullptr;
  for (const auto& [member, value] : node.items()) {
    auto scope = ctx_.Enter(member);
    if (member == "id")
      id = &value;
    else if (member == "name")
      detail::ReadString(value, name, ctx_);
    else if (member == "active")
      detail::ReadBool(value, active, ctx_);
    else if (member == "layer")
      detail::ReadInteger(value, 0, 31, layer, ctx_);
    else if (member == "transform")
      transform = &value;
    else if (member == "components")
      components = &value;
    else if (member == "children")
      children = &value;
    else
      ctx_.Report("unknown member '" + member + "'");
  }
  // The caller gets the flag as written, not the override: with "active" true and inactive set,
  // the object starts inactive and authoredActive receives true.
  if (authoredActive) *authoredActive = active;
  const bool ownActive = inactive ? false : active;
  SceneObject* object = parent ? SceneObject::Create(name, parent, ownActive)
                               : SceneObject::CreateIn(scene, name, ownActive);
  object->SetLayer(static_cast<int>(layer));
  if (id) {
    // The loop's scope has closed by now, so each part enters its member again to have its
    // problems land at the right pointer.
    auto scope = ctx_.Enter("id");
    RegisterId(*id, object);
  }
  if (transform) {
    auto scope = ctx_.Enter("transform");
    ReadTransform(*transform, object->GetTransform());
  }
  if (components) {
    auto scope = ctx_.Enter("components");
    BuildComponents(*components, *object);
  }
  if (children) {
    auto scope = ctx_.Enter("children");
    if (detail::ExpectArray(*children, ctx_)) {
      for (std::size_t i = 0; i < children->size(); ++i) {
        auto childScope = ctx_.Enter(i);
        // Children start with their own authored flag; only the object passed in by the caller can
        // be held inactive. A child that fails is left out and its siblings are still built.
        BuildObject((*children)[i], scene, object, false, nullptr, "Object");
      }
    }
  }
  return object;
}

void ContentFile::ReadTransform(const Json& node, Transform& transform) {
  if (!node.is_object()) {
    ctx_.Report(std::string("expected an object, found ") + JsonTypeName(node));
    return;
  }
  for (const auto& [member, value] : node.items()) {
    auto scope = ctx_.Enter(member);
    // Each member is applied alone: a bad one is reported and leaves that part of the transform as
    // it was. Rotation is three Euler numbers, not a quaternion.
    float v[3] = {};
    if (member == "position") {
      if (detail::ReadFloats(value, v, 3, ctx_)) transform.SetLocalPosition(Vec3(v[0], v[1], v[2]));
    } else if (member == "rotation") {
      if (detail::ReadFloats(value, v, 3, ctx_)) transform.SetLocalEuler(Vec3(v[0], v[1], v[2]));
    } else if (member == "scale") {
      if (detail::ReadFloats(value, v, 3, ctx_)) transform.SetLocalScale(Vec3(v[0], v[1], v[2]));
    } else {
      ctx_.Report("unknown member '" + member + "' of a transform");
    }
  }
}

void ContentFile::BuildComponents(const Json& list, SceneObject& object) {
  if (!detail::ExpectArray(list, ctx_)) return;
  for (std::size_t i = 0; i < list.size(); ++i) {
    auto scope = ctx_.Enter(i);
    BuildComponent(list[i], object);
  }
}

void ContentFile::BuildComponent(const Json& entry, SceneObject& object) {
  if (!entry.is_object()) {
    ctx_.Report(std::string("expected an object, found ") + JsonTypeName(entry));
    return;
  }
  const auto idIt = entry.find("id");
  // A component that cannot be made still claims its id, so references to it are not
  // reported a second time.
  auto fail = [&](std::string member, std::string message) {
    {
      auto scope = ctx_.Enter(member);
      ctx_.Report(std::move(message));
    }
    if (idIt != entry.end()) {
      auto scope = ctx_.Enter("id");
      RegisterId(*idIt, nullptr);
    }
  };
  const auto typeIt = entry.find("type");
  if (typeIt == entry.end()) {
    // The fail helper would report below a "type" member that does not exist, so the id is claimed
    // by hand and the problem lands on the component itself.
    if (idIt != entry.end()) {
      auto scope = ctx_.Enter("id");
      RegisterId(*idIt, nullptr);
    }
    ctx_.Report("missing member 'type'");
    return;
  }
  if (!typeIt->is_string()) {
    fail("type", std::string("expected a string, found ") + JsonTypeName(*typeIt));
    return;
  }
  const std::string typeName = typeIt->get<std::string>();
  const TypeInfo* info = TypeRegistry::Instance().Find(typeName);
  if (!info) return fail("type", "unknown type '" + typeName + "'");
  if (!info->IsComponent()) return fail("type", "'" + typeName + "' is not a component type");
  if (!info->CanCreate())
    return fail("type",
                "'" + typeName + "' cannot be created (abstract or without a default constructor)");
  std::unique_ptr<Component> component;
  try {
    component = info->CreateComponent();
  } catch (const std::exception& e) {
    return fail("type", "creating " + typeName + " failed: " + e.what());
  }
  if (const auto enabledIt = entry.find("enabled"); enabledIt != entry.end()) {
    auto scope = ctx_.Enter("enabled");
    bool enabled = true;
    // Set before Attach, so the object receives the component with its flag already in place.
    if (detail::ReadBool(*enabledIt, enabled, ctx_)) component->SetEnabled(enabled);
  }
  // Ownership passes to the object here; raw remains for the id, the fields and the location.
  Component* raw = object.Attach(std::move(component), info->ComponentCalls());
  if (idIt != entry.end()) {
    auto scope = ctx_.Enter("id");
    RegisterId(*idIt, raw);
  }
  detail::ReadRecord(*info, entry, info->Cast(raw), ctx_, kComponentMembers);
  database_.RecordLocation(*raw, path_, ctx_.Pointer());
}

void ContentFile::ReadAsset(const Json& node, const TypeInfo& type, Asset& asset) {
  detail::ReadRecord(type, node, type.Cast(&asset), ctx_, kAssetMembers);
}

// The first owner of an id keeps it. A later one is reported and not registered, so references
// still go to the first.
void ContentFile::RegisterId(const Json& id, Object* target) {
  std::int64_t value = 0;
  if (!detail::ReadInteger(id, std::numeric_limits<std::int64_t>::min(),
                           std::numeric_limits<std::int64_t>::max(), value, ctx_))
    return;
  if (auto it = ids_.find(value); it != ids_.end()) {
    ctx_.Report("duplicate id " + std::to_string(value) + " (also at " + it->second.pointer + ")");
    return;
  }
  if (failedIds_.count(value)) {
    ctx_.Report("duplicate id " + std::to_string(value));
    return;
  }
  // The id's pointer is its owner's: drop the trailing "/id".
  std::string owner = ctx_.Pointer();
  // "/components/1/id" becomes "/components/1"; a root object's "/id" becomes empty and is shown
  // as "/".
  owner.resize(owner.size() >= 3 ? owner.size() - 3 : 0);
  if (target)
    ids_.emplace(value, Target{target, owner.empty() ? "/" : owner});
  else
    failedIds_.insert(value);
}

// Keeps the pointer as text, since ctx will have moved on by the time ResolveLocal reports. The
// slot refers to the field itself, which must stay in place until then.
void ContentFile::LocalRef(std::int64_t id, const RefSlot& slot, ReadContext& ctx) {
  pendingLocal_.push_back({id, slot, ctx.Pointer()});
}

// The path is copied because the view can refer to a string local to ReadRef, which is gone once
// that returns.
void ContentFile::AssetRef(std::string_view path, const RefSlot& slot, ReadContext& ctx) {
  database_.QueueAssetRef(std::string(path), slot, path_, ctx.Pointer());
}

// Words the mismatch by what the slot wanted. If id 7 is an object named Door, a slot for
// component type Light gives "id 7 is object 'Door', which has no Light".
std::string ContentFile::WrongTarget(std::int64_t id, const Object& target,
                                     const RefSlot& slot) const {
  const std::string expected = slot.expectedName();
  if (const auto* object = dynamic_cast<const SceneObject*>(&target)) {
    if (slot.expectsComponent)
      return "id " + std::to_string(id) + " is object '" + object->name + "', which has no " +
             expected;
    return "id " + std::to_string(id) + " is object '" + object->name + "', not " +
           detail::WithArticle(expected);
  }
  return "id " + std::to_string(id) + " is " +
         detail::WithArticle(detail::TypeDisplayName(typeid(target))) + ", not " +
         detail::WithArticle(expected);
}

void ContentFile::ResolveLocal() {
  for (const PendingLocal& pending : pendingLocal_) {
    // The failed component has been reported already, so its references stay unset without a
    // problem of their own.
    if (failedIds_.count(pending.id)) continue;
    auto it = ids_.find(pending.id);
    if (it == ids_.end()) {
      ctx_.ReportAt(pending.pointer, "no object or component has id " + std::to_string(pending.id));
      continue;
    }
    // The slot does the type check itself: false means the target exists but does not fit.
    if (!pending.slot.assign(pending.slot.ref, it->second.object))
      ctx_.ReportAt(pending.pointer, WrongTarget(pending.id, *it->second.object, pending.slot));
  }
  pendingLocal_.clear();
}

}  // namespace engine
