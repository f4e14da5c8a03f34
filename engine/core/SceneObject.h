#pragma once

#include <memory>
#include <string>
#include <type_traits>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Object.h"

namespace engine {

class Scene;
class Transform;

/// A node of the scene: name, layer, active flag, a parent, ordered children and ordered
/// components (its Transform first). Owns its children and components.
class SceneObject final : public Object {
 public:
  /// Creates an object under `parent` (in the parent's scene), or as a root of the current
  /// runtime's scene when `parent` is null. `active` is its own active flag.
  static SceneObject* Create(std::string name = "Object", SceneObject* parent = nullptr,
                             bool active = true);
  /// Creates a root object of `scene`.
  static SceneObject* CreateIn(Scene& scene, std::string name = "Object", bool active = true);

  ~SceneObject() override;

  Scene& GetScene() const { return *scene_; }
  /// The object's transform, its first component; lives as long as the object.
  Transform& GetTransform() const { return *transform_; }

  /// Layer index, 0–31.
  int Layer() const { return layer_; }
  void SetLayer(int layer);

  /// The object's own active flag.
  bool ActiveSelf() const { return activeSelf_; }
  /// Active itself and every ancestor too.
  bool ActiveInHierarchy() const { return activeInHierarchy_; }
  /// Sets the own flag; components below get OnCreate / OnEnabled or OnDisabled as it changes.
  void SetActive(bool active);

  SceneObject* Parent() const { return parent_; }
  int ChildCount() const { return static_cast<int>(children_.size()); }
  SceneObject* Child(int index) const { return children_.at(index).get(); }
  /// Direct child with this name, or null.
  SceneObject* FindChild(std::string_view childName) const;
  /// Moves under `parent` (null: a root of the scene), last among its children. With
  /// `keepWorld` the world placement stays, else the local one does.
  void SetParent(SceneObject* parent, bool keepWorld = true);
  /// Whether `ancestor` is this object or one above it.
  bool IsBelow(const SceneObject* ancestor) const;
  int SiblingIndex() const;
  void SetSiblingIndex(int index);

  /// Adds a component of type T built from `args`; its lifecycle starts at once when active.
  template <class T, class... A>
  T* Add(A&&... args) {
    static_assert(std::is_base_of_v<Component, T>);
    auto component = std::make_unique<T>(std::forward<A>(args)...);
    T* raw = component.get();
    Attach(std::move(component), detail::CallsOf<T>());
    return raw;
  }
  /// Adds an already built component (factories); `calls` as detail::CallsOf.
  Component* Attach(std::unique_ptr<Component> component, std::uint32_t calls);

  int ComponentCount() const { return static_cast<int>(components_.size()); }
  Component* ComponentAt(int index) const { return components_.at(index).get(); }

  /// First component of type T on this object, or null.
  template <class T>
  T* Get() const {
    for (const auto& c : components_)
      if (auto* t = dynamic_cast<T*>(c.get())) return t;
    return nullptr;
  }
  /// Every component of type T on this object, appended to `out`.
  template <class T>
  void GetAll(std::vector<T*>& out) const {
    for (const auto& c : components_)
      if (auto* t = dynamic_cast<T*>(c.get())) out.push_back(t);
  }
  template <class T>
  std::vector<T*> GetAll() const {
    std::vector<T*> out;
    GetAll(out);
    return out;
  }
  /// First T on this object, then on its ancestors nearest first.
  template <class T>
  T* FindUp() const {
    for (const SceneObject* o = this; o; o = o->parent_)
      if (T* t = o->Get<T>()) return t;
    return nullptr;
  }
  /// First T at or below this object, depth-first, parent before children. Without
  /// `inactiveToo`, objects below this one whose own flag is off are skipped with everything
  /// below them (this object's own flag does not matter).
  template <class T>
  T* FindDown(bool inactiveToo = false) const {
    if (T* t = Get<T>()) return t;
    for (const auto& child : children_) {
      if (!inactiveToo && !child->activeSelf_) continue;
      if (T* t = child->FindDown<T>(inactiveToo)) return t;
    }
    return nullptr;
  }
  /// Every T at or below this object, in FindDown's order, appended to `out`.
  template <class T>
  void FindAllDown(std::vector<T*>& out, bool inactiveToo = false) const {
    GetAll(out);
    for (const auto& child : children_) {
      if (!inactiveToo && !child->activeSelf_) continue;
      child->FindAllDown(out, inactiveToo);
    }
  }
  template <class T>
  std::vector<T*> FindAllDown(bool inactiveToo = false) const {
    std::vector<T*> out;
    FindAllDown(out, inactiveToo);
    return out;
  }

 private:
  friend class Scene;
  friend class Lifecycle;
  friend class Transform;
  friend void Destroy(Object* object);
  friend void DestroyNow(Object* object);

  SceneObject(Scene& scene, std::string name, bool active);
  std::unique_ptr<SceneObject> DetachFromParent();
  // After the own flag or the parent changed: flags below, then the lifecycle calls.
  void HierarchyActivityChanged(bool wasActiveInHierarchy);
  void AdoptChild(std::unique_ptr<SceneObject> child);
  // After children_ changed: links the children's transforms below this one's in its order.
  void LinkChildTransforms();

  Scene* scene_;
  Transform* transform_;  // components_.front(), kept apart for the hot paths
  SceneObject* parent_ = nullptr;
  std::vector<std::unique_ptr<SceneObject>> children_;
  std::vector<std::unique_ptr<Component>> components_;
  int layer_ = 0;
  bool activeSelf_ = true;
  bool activeInHierarchy_ = false;
  bool dying_ = false;
};

template <class T>
T* Component::Get() const {
  return owner_->Get<T>();
}

}  // namespace engine
