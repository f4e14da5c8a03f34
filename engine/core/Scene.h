#pragma once

#include <memory>
#include <string_view>
#include <vector>

#include "engine/core/SceneObject.h"

namespace engine {

class Runtime;

/// Owns root scene objects. A live scene belongs to a Runtime and runs the lifecycle; a dormant
/// scene (no runtime: templates held by the asset database) never calls a component.
class Scene {
 public:
  /// A dormant scene when `runtime` is null.
  explicit Scene(Runtime* runtime = nullptr);
  ~Scene();
  Scene(const Scene&) = delete;
  Scene& operator=(const Scene&) = delete;

  Runtime* GetRuntime() const { return runtime_; }
  bool IsLive() const { return runtime_ != nullptr; }

  int RootCount() const { return static_cast<int>(roots_.size()); }
  SceneObject* Root(int index) const { return roots_.at(index).get(); }
  /// Root object with this name, or null.
  SceneObject* FindRoot(std::string_view name) const;

  /// First T in the scene, roots in order, depth-first; see SceneObject::FindDown.
  template <class T>
  T* FindFirst(bool inactiveToo = false) const {
    for (const auto& root : roots_) {
      if (!inactiveToo && !root->ActiveSelf()) continue;
      if (T* t = root->FindDown<T>(inactiveToo)) return t;
    }
    return nullptr;
  }
  /// Every T in the scene, appended to `out`.
  template <class T>
  void FindAll(std::vector<T*>& out, bool inactiveToo = false) const {
    for (const auto& root : roots_) {
      if (!inactiveToo && !root->ActiveSelf()) continue;
      root->FindAllDown(out, inactiveToo);
    }
  }

  /// Destroys every object now (shutdown, tests).
  void Clear();

 private:
  friend class SceneObject;
  Runtime* runtime_;
  std::vector<std::unique_ptr<SceneObject>> roots_;
};

}  // namespace engine
