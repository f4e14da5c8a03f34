/*
 * Ties a component to its owner, scene and runtime: enable changes go to Lifecycle, and routines
 * go to the runtime's scheduler while routines_ lists those still held. Calls that need the
 * runtime throw when there is no running scene.
 */
#include "engine/core/Component.h"

#include <stdexcept>

#include "engine/core/Lifecycle.h"
#include "engine/core/Log.h"
#include "engine/core/RoutineScheduler.h"
#include "engine/core/Runtime.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"

namespace engine {

Component::Component() = default;

Component::~Component() {
  // Routines still listed are running right now and end at their next wait.
  for (detail::RoutineRoot* root : routines_) {
    root->stopRequested = true;
    // The root can outlive this component, so its pointer back must not dangle.
    root->owner = nullptr;
  }
  SeverLinks();
}

Transform& Component::GetTransform() const {
  return owner_->GetTransform();
}

Runtime& Component::GetRuntime() const {
  Runtime* runtime = owner_ ? owner_->GetScene().GetRuntime() : nullptr;
  if (!runtime)
    throw std::logic_error("component '" + DisplayName() + "' is not in a running scene");
  return *runtime;
}

Clock& Component::GetClock() const {
  return GetRuntime().GetClock();
}

void Component::SetEnabled(bool enabled) {
  // Setting the same value again must not reach Lifecycle; without an owner only the flag is
  // stored.
  if (enabled_ == enabled) return;
  enabled_ = enabled;
  if (owner_) Lifecycle::EnabledChanged(*this);
}

bool Component::ActiveAndEnabled() const {
  return enabled_ && owner_ && owner_->ActiveInHierarchy() && !destroyedCalled_;
}

RoutineHandle Component::StartRoutine(Routine routine) {
  // ActiveAndEnabled is tested first because it also proves that owner_ is not null.
  if (!ActiveAndEnabled() || !owner_->GetScene().IsLive()) {
    Log::Warning("Routine not started: " + TypeName() + " is inactive or disabled", this);
    return {};
  }
  return GetRuntime().routines_->Start(*this, std::move(routine));
}

void Component::StopRoutine(RoutineHandle handle) {
  if (!handle) return;
  for (detail::RoutineRoot* root : routines_) {
    if (root->id == handle.id) {
      // Returns at once, since Stop may remove the entry from the list being walked.
      root->scheduler->Stop(root);
      return;
    }
  }
}

void Component::StopRoutines() {
  // Stop may remove entries; walk a copy of the list.
  if (routines_.empty()) return;
  auto roots = routines_;
  for (detail::RoutineRoot* root : roots) root->scheduler->Stop(root);
}

const std::string& Component::DisplayName() const {
  return owner_ ? owner_->name : name;
}

}  // namespace engine
