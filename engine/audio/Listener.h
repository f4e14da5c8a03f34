#pragma once

#include "engine/assets/EngineType.h"
#include "engine/core/Component.h"

namespace engine {

/// Where the player hears from (its object's position and facing). Sources are heard only
/// while an enabled listener is active: without one everything is silent (sources still keep
/// their time). With several, the first enabled is used.
class Listener final : public Component {
  ENGINE_TYPE(Listener)

 public:
  void OnEnabled() override;
  void OnDisabled() override;

 private:
  friend class AudioSystem;
  int systemSlot_ = -1;
};

}  // namespace engine
