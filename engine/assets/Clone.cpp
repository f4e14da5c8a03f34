/*
 * Copies a scene object tree in two passes. The first creates the objects and components and
 * records original-to-copy pairs in a map; the second copies fields through the type tables, using
 * that map to redirect references. The new root stays inactive until fields, parent and placement
 * are settled, so lifecycle hooks meet a finished copy. Cloning by component takes the same path
 * and picks the counterpart out of the map.
 */
#include "engine/assets/Clone.h"

#include "engine/assets/FieldContext.h"
#include "engine/assets/TypeRegistry.h"
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/core/Scene.h"
#include "engine/core/Transform.h"

namespace engine {
namespace {

struct ComponentCopy {
  const Component* from;
  Component* to;
  const TypeInfo* type;
};

// Reused between clones, so a warm clone allocates only the copy itself.
struct Scratch {
  CloneContext map;
  std::vector<ComponentCopy> components;
  bool busy = false;
};

// Sizes the scratch space: an object with a Transform and two other components counts 1 + 3 = 4,
// the most map entries CopyInto adds for it, and its children are summed on top.
int CountBelow(const SceneObject& object) {
  int count = 1 + object.ComponentCount();
  for (int i = 0; i < object.ChildCount(); ++i) count += CountBelow(*object.Child(i));
  return count;
}

// Copies `from`'s placement, components and children into the fresh object `to`.
void CopyInto(const SceneObject& from, SceneObject& to, Scratch& s) {
  to.SetLayer(from.Layer());
  const Transform& fromTransform = from.GetTransform();
  Transform& toTransform = to.GetTransform();
  toTransform.SetLocalPositionAndRotation(fromTransform.LocalPosition(),
                                          fromTransform.LocalRotation());
  toTransform.SetLocalScale(fromTransform.LocalScale());
  s.map.Add(&from, &to);
  s.map.Add(&fromTransform, &toTransform);

  const TypeRegistry& registry = TypeRegistry::Instance();
  // Starts at 1 because the Transform, which the fresh object already has, was handled above.
  for (int i = 1; i < from.ComponentCount(); ++i) {
    const Component* component = from.ComponentAt(i);
    const TypeInfo* type = registry.FindFor(*component);
    std::unique_ptr<Component> copy = type ? type->CreateComponent() : nullptr;
    if (!copy) {
      Log::Error("Clone left out a " + component->TypeName() + " of '" + from.name +
                     "': the type has no field table or cannot be created",
                 &from);
      continue;
    }
    copy->SetEnabled(component->Enabled());
    Component* attached = to.Attach(std::move(copy), type->ComponentCalls());
    s.map.Add(component, attached);
    // Fields wait for the second pass: a component on the root may refer to one on a child that
    // has not been created yet.
    s.components.push_back({component, attached, type});
  }
  for (int i = 0; i < from.ChildCount(); ++i) {
    const SceneObject& child = *from.Child(i);
    CopyInto(child, *SceneObject::Create(child.name, &to, child.ActiveSelf()), s);
  }
}

// A given parent decides the scene. Without one, an original in a dormant scene, such as a
// template, is copied into the current runtime's scene, and into its own only when there is no
// runtime.
Scene& TargetScene(const SceneObject& original, SceneObject* parent) {
  if (parent) return parent->GetScene();
  if (original.GetScene().IsLive()) return original.GetScene();
  if (Runtime* runtime = Runtime::Current()) return runtime->GetScene();
  return original.GetScene();
}

// The copy of `original`, with `wanted`'s copy in `wantedCopy`.
SceneObject* CloneImpl(const SceneObject& original, SceneObject* parent, const Vec3* position,
                       const Quat* rotation, const bool* active, const Component* wanted,
                       Ref<Component>* wantedCopy) {
  static thread_local Scratch shared;
  // A component constructor or hook that clones gets scratch space of its own.
  Scratch nested;
  // Using the shared scratch while it is busy would reset the map that the outer clone is still
  // filling.
  Scratch& s = shared.busy ? nested : shared;
  struct Busy {
    Scratch& s;
    explicit Busy(Scratch& scratch) : s(scratch) { s.busy = true; }
    ~Busy() { s.busy = false; }
  };
  SceneObject* copy = nullptr;
  {
    Busy busy(s);
    const int count = CountBelow(original);
    s.map.Reset(static_cast<std::size_t>(count));
    s.components.clear();
    s.components.reserve(static_cast<std::size_t>(count));

    Scene& scene = TargetScene(original, parent);
    // Built as a root first when the parent lies inside the original, so the copy is not
    // copied into itself.
    const bool intoItself = parent && parent->IsBelow(&original);
    // Created inactive whatever the final flag is, so children added with their own active flags
    // do not come alive early.
    copy = intoItself || !parent ? SceneObject::CreateIn(scene, original.name, false)
                                 : SceneObject::Create(original.name, parent, false);
    try {
      CopyInto(original, *copy, s);
      for (const ComponentCopy& c : s.components) {
        const void* from = c.type->Cast(c.from);
        void* to = c.type->Cast(c.to);
        // The hook takes a mutable pointer, so it may change the original; it runs before the
        // fields are read.
        c.type->BeforeStore(const_cast<void*>(from));
        for (const FieldInfo* field : c.type->CopiedFields()) field->Copy(from, to, s.map);
        // Components later in the list still have uncopied fields here, so this hook can rely only
        // on its own component's.
        c.type->AfterLoad(to);
      }
    } catch (const std::exception& e) {
      Log::Error("Clone of '" + original.name + "' failed: " + e.what(), &original);
      // Drops the half-built tree. CloneComponentOwner then returns null too, as wantedCopy has
      // not been set.
      DestroyNow(copy);
      return nullptr;
    }
    if (wanted && wantedCopy) *wantedCopy = static_cast<Component*>(s.map.Find(wanted));
    if (intoItself) copy->SetParent(parent, false);
  }

  Transform& transform = copy->GetTransform();
  // Applied after any reparenting, so the values are local to the final parent; otherwise the
  // placement from CopyInto stands.
  if (position && rotation) transform.SetLocalPositionAndRotation(*position, *rotation);
  // Only now may the lifecycle see the copy (and, in it, destroy the copy again).
  Ref<SceneObject> result(copy);
  copy->SetActive(active ? *active : original.ActiveSelf());
  // Null when a hook run by SetActive destroyed the copy.
  return result.TryGet();
}

}  // namespace

SceneObject* Clone(const SceneObject& original, SceneObject* parent, Vec3 localPosition,
                   Quat localRotation, bool active) {
  return CloneImpl(original, parent, &localPosition, &localRotation, &active, nullptr, nullptr);
}

SceneObject* Clone(const SceneObject& original, SceneObject* parent) {
  return CloneImpl(original, parent, nullptr, nullptr, nullptr, nullptr, nullptr);
}

namespace detail {

Component* CloneComponentOwner(const Component& component, SceneObject* parent,
                               const Vec3* localPosition, const Quat* localRotation,
                               const bool* active) {
  Ref<Component> copy;
  CloneImpl(component.Owner(), parent, localPosition, localRotation, active, &component, &copy);
  return copy.TryGet();
}

}  // namespace detail
}  // namespace engine
