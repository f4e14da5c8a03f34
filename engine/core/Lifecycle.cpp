#include "engine/core/Lifecycle.h"

#include <fmt/format.h>

#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"

namespace engine {

void Lifecycle::LogEscaped(Component& component, const char* callName, const char* what) {
  Log::Error(fmt::format("{} on '{}' threw in {}: {}", component.TypeName(),
                         component.DisplayName(), callName, what),
             &component);
}

void Lifecycle::SetHierarchyFlagsOf(SceneObject& object, bool parentActive) {
  object.activeInHierarchy_ = parentActive && object.activeSelf_;
  for (auto& child : object.children_) SetHierarchyFlagsOf(*child, object.activeInHierarchy_);
}

void Lifecycle::Enable(Component& c) {
  c.enabledCalled_ = true;
  if (Runtime* runtime = c.owner_->scene_->GetRuntime()) runtime->Register(c);
  Guarded(c, "OnEnabled", [&] { c.OnEnabled(); });
}

void Lifecycle::Disable(Component& c) {
  // Routines go even when OnEnabled never ran: OnCreate may have started some.
  c.StopRoutines();
  if (!c.enabledCalled_) return;
  c.enabledCalled_ = false;
  if (Runtime* runtime = c.owner_->scene_->GetRuntime()) runtime->Unregister(c);
  Guarded(c, "OnDisabled", [&] { c.OnDisabled(); });
}

void Lifecycle::CreateAndEnable(Component& c) {
  // Added by a callback of an object being destroyed: it goes with the object, never starting.
  if (c.owner_->dying_) return;
  if (!c.created_) {
    c.created_ = true;
    Guarded(c, "OnCreate", [&] { c.OnCreate(); });
  }
  if (c.enabled_ && !c.enabledCalled_ && !c.destroyedCalled_ && c.owner_->activeInHierarchy_)
    Enable(c);
}

// Callbacks made during a walk may move, switch or destroy any part of the tree, so walks go
// over a snapshot of the components (as links, which tell when one has gone) and check each
// one's state again when its turn comes. Nested walks stack their snapshots on the same list,
// which grows once and is then reused.
class Lifecycle::Snapshot {
 public:
  Snapshot(SceneObject& root, bool withInactive) : base_(Links().size()) {
    Collect(root, withInactive);
    end_ = Links().size();
  }
  ~Snapshot() {
    auto& links = Links();
    for (std::size_t i = base_; i < end_; ++i) detail::Release(links[i]);
    links.resize(base_);
  }
  Snapshot(const Snapshot&) = delete;
  Snapshot& operator=(const Snapshot&) = delete;

  /// Calls `f` on every component of the snapshot that still exists, in walk order.
  template <class F>
  void ForEach(F&& f) const {
    for (std::size_t i = base_; i < end_; ++i)
      if (Object* target = Links()[i]->target) f(static_cast<Component&>(*target));
  }

 private:
  static std::vector<detail::ObjectLink*>& Links() {
    static std::vector<detail::ObjectLink*> links = [] {
      std::vector<detail::ObjectLink*> v;
      v.reserve(1024);
      return v;
    }();
    return links;
  }
  // Depth-first, parent before children, components before children.
  static void Collect(const SceneObject& object, bool withInactive) {
    auto& links = Links();
    for (const auto& c : object.components_) {
      detail::ObjectLink* link = c->Link();
      detail::Retain(link);
      links.push_back(link);
    }
    for (const auto& child : object.children_)
      if (withInactive || child->activeSelf_) Collect(*child, withInactive);
  }

  std::size_t base_;
  std::size_t end_ = 0;
};

void Lifecycle::Activated(SceneObject& object) {
  if (!object.activeInHierarchy_ || object.dying_) return;
  const Snapshot snapshot(object, false);
  snapshot.ForEach([](Component& c) {
    if (c.owner_->activeInHierarchy_) CreateAndEnable(c);
  });
}

void Lifecycle::Deactivated(SceneObject& object) {
  const Snapshot snapshot(object, false);
  snapshot.ForEach([](Component& c) {
    if (!c.owner_->activeInHierarchy_) Disable(c);
  });
}

void Lifecycle::Attached(Component& component) {
  CreateAndEnable(component);
}

void Lifecycle::EnabledChanged(Component& c) {
  if (!c.owner_->scene_->IsLive() || !c.owner_->activeInHierarchy_) return;
  if (c.enabled_)
    CreateAndEnable(c);
  else
    Disable(c);
}

void Lifecycle::MarkDying(SceneObject& object) {
  object.dying_ = true;
  for (auto& child : object.children_) MarkDying(*child);
}

void Lifecycle::DisableBelow(SceneObject& object) {
  const Snapshot snapshot(object, true);
  snapshot.ForEach([](Component& c) { Disable(c); });
}

void Lifecycle::DestroyedBelow(SceneObject& object) {
  const Snapshot snapshot(object, true);
  snapshot.ForEach([](Component& c) {
    c.StopRoutines();
    if (c.created_ && !c.destroyedCalled_) {
      c.destroyedCalled_ = true;
      Guarded(c, "OnDestroyed", [&] { c.OnDestroyed(); });
    }
  });
}

void Lifecycle::DestroyObject(SceneObject& object) {
  if (object.dying_) return;
  const bool live = object.scene_->IsLive();
  // The whole subtree is marked before any callback runs, so none can move parts in or out.
  MarkDying(object);
  DisableBelow(object);
  if (live) DestroyedBelow(object);
  std::unique_ptr<SceneObject> self = object.DetachFromParent();
  self.reset();
}

void Lifecycle::DestroyComponent(Component& c) {
  SceneObject& owner = *c.owner_;
  if (&c == &owner.GetTransform()) {
    Log::Error("A Transform cannot be destroyed; destroy its scene object instead", &owner);
    return;
  }
  if (c.destroyedCalled_) return;
  Disable(c);
  c.StopRoutines();
  if (c.created_ && owner.scene_->IsLive()) {
    c.destroyedCalled_ = true;
    Guarded(c, "OnDestroyed", [&] { c.OnDestroyed(); });
  }
  c.destroyedCalled_ = true;
  auto& list = owner.components_;
  for (auto it = list.begin(); it != list.end(); ++it) {
    if (it->get() == &c) {
      std::unique_ptr<Component> doomed = std::move(*it);
      list.erase(it);
      break;
    }
  }
}

}  // namespace engine
