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

void Lifecycle::Activated(SceneObject& object) {
  if (!object.activeInHierarchy_ || object.dying_) return;
  // Callbacks may add components or children, or switch this object off again: re-read sizes
  // and flags at every turn.
  for (std::size_t i = 0; i < object.components_.size(); ++i) {
    if (!object.activeInHierarchy_) return;
    CreateAndEnable(*object.components_[i]);
  }
  for (std::size_t i = 0; i < object.children_.size(); ++i) {
    if (!object.activeInHierarchy_) return;
    SceneObject& child = *object.children_[i];
    if (child.activeSelf_) Activated(child);
  }
}

void Lifecycle::Deactivated(SceneObject& object) {
  for (std::size_t i = 0; i < object.components_.size(); ++i) Disable(*object.components_[i]);
  for (std::size_t i = 0; i < object.children_.size(); ++i) {
    SceneObject& child = *object.children_[i];
    if (child.activeSelf_ && !child.activeInHierarchy_) Deactivated(child);
  }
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
  for (std::size_t i = 0; i < object.components_.size(); ++i) Disable(*object.components_[i]);
  for (std::size_t i = 0; i < object.children_.size(); ++i) DisableBelow(*object.children_[i]);
}

void Lifecycle::DestroyedBelow(SceneObject& object) {
  for (std::size_t i = 0; i < object.components_.size(); ++i) {
    Component& c = *object.components_[i];
    c.StopRoutines();
    if (c.created_ && !c.destroyedCalled_) {
      c.destroyedCalled_ = true;
      Guarded(c, "OnDestroyed", [&] { c.OnDestroyed(); });
    }
  }
  for (std::size_t i = 0; i < object.children_.size(); ++i) DestroyedBelow(*object.children_[i]);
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
