#pragma once

#include <string>

#include "engine/assets/EngineType.h"
#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "toolkit/ads/AdsController.h"
#include "toolkit/ui/TextWrapper.h"
#include "toolkit/ui/UIMenuBase.h"

class CoreController;

/// The victory screen's "watch to multiply coins" offer: its button shows when the A/B feature
/// is on for this player, a rewarded video is ready and the level's coins can still be
/// multiplied; a video watched to its end multiplies them. Off by default: the feature
/// decides. Put it below the screen: it refreshes each time the screen shows.
class CoinsVideoOffer : public engine::Component {
  ENGINE_TYPE(CoinsVideoOffer)

 public:
  engine::Ref<Varn::LumoToolkit::Ads::AdsController> ads;
  engine::Ref<CoreController> coreGame;
  /// The A/B feature that switches the offer on.
  std::string feature = "victoryCoinsVideo";
  /// Shown while the offer stands; its click calls Watch.
  engine::Ref<engine::SceneObject> offerButton;
  /// Where the extra coins fly from; may be empty.
  engine::Ref<engine::Transform> coinsFrom;
  /// Shows the multiplier on the button ("▶ ×3"); may be empty.
  engine::Ref<Varn::LumoToolkit::TextWrapper> multiplierText;

  /// Whether the offer stands now.
  bool Offered();
  /// Shows or hides the button as Offered() says.
  void Refresh();
  /// Plays the rewarded video; watched to its end, the coins are multiplied. The offer is
  /// used up whatever the video's result.
  void Watch();

 protected:
  void OnCreate() override;
  void OnEnabled() override { Refresh(); }
  void OnDestroyed() override;

 private:
  // The screen above, whose every showing refreshes the offer (a screen still fading out when
  // shown again is never re-enabled).
  engine::Ref<Varn::LumoToolkit::UI::UIMenuBase> screen_;
  engine::ListenerId shown_ = 0;
};
