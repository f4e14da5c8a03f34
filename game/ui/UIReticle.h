#pragma once

#include "engine/assets/EngineType.h"
#include "engine/core/Component.h"
#include "engine/core/Object.h"

namespace engine::ui {
class Rect;
}

class BeamView;
class CoreController;

/// A small sight over the point the rig's beam aims at, shown while the finger is down.
class UIReticle : public engine::Component {
  ENGINE_TYPE(UIReticle)

 public:
  engine::Ref<CoreController> core;
  /// The sight; moved over the aim point and shown or hidden here.
  engine::Ref<engine::ui::Rect> reticle;

 protected:
  void OnEnabled() override;
  void OnAfterFrame() override;

 private:
  BeamView* CurrentBeam();
  void Show(bool shown);

  engine::Ref<BeamView> beam;
  int beamOf = 0;  // instance id of the rig whose beam `beam` is
  bool shown = true;
};
