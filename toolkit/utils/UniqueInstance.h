#pragma once

#include "engine/core/Component.h"
#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/core/Services.h"
#include "toolkit/utils/FullTypeName.h"

namespace Varn::LumoToolkit {

/// Base of components that exist once per scene and are reached through the static
/// Instance(). The first live instance registers itself when it is created; a later one while
/// that instance lives is reported and left unregistered (and alive). Every instance, a
/// duplicate too, then runs AwakeInstance, where derived classes do their set-up. The
/// registration is the session's (kept in the current engine::Services object).
template <class T>
class UniqueInstance : public engine::Component {
 public:
  /// The registered instance; empty before any registered. Registration is never cleared: once
  /// the registered component is destroyed, the handle stays set (IsSet() true) but tests
  /// false, and using it throws engine::DestroyedObjectError, until a new instance registers.
  static const engine::Ref<T>& Instance() { return Registered(); }

  /// Registration; derived classes set themselves up in AwakeInstance instead.
  void OnCreate() final {
    static_assert(std::is_base_of_v<UniqueInstance<T>, T>, "T must derive from UniqueInstance<T>");
    engine::Ref<T>& instance = Registered();
    if (instance) {
      engine::Log::Warning("There is more than one instance of type " + FullTypeName<T>(), this);
    } else {
      instance = static_cast<T*>(this);
    }
    AwakeInstance();
  }

 protected:
  /// Set-up hook, run at the end of every creation, a duplicate's included.
  virtual void AwakeInstance() {}

 private:
  struct Registration {
    engine::Ref<T> instance;
  };
  static engine::Ref<T>& Registered() { return engine::Services::Of<Registration>().instance; }
};

}  // namespace Varn::LumoToolkit
