#pragma once

#include "engine/core/Component.h"
#include "engine/core/Event.h"

class AI;

/// The rig's kill volume: reports the enemy character whose collider enters its trigger.
class KillZone : public engine::Component {
 public:
  /// The character that entered (never null).
  engine::Event<AI*> onKill;

  /// Reports the character at or above the entering collider; others are ignored, and so is a
  /// character released with its level (a warm-up's old enemies linger until the frame ends), and
  /// nothing is reported once the volume's own rig is released.
  void OnTriggerEntered(engine::Collider& other) override;
};
