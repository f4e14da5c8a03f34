#pragma once

#include <string>

#include "engine/assets/TypeRegistry.h"
#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "toolkit/ads/AdsController.h"

class CoreController;

/// The victory screen's "watch to multiply coins" offer: its button shows when the A/B feature
/// is on for this player, a rewarded video is ready and the level's coins can still be
/// multiplied; a video watched to its end multiplies them. Off by default: the feature
/// decides. Put it on the screen so that it refreshes each time the screen shows.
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

  /// Whether the offer stands now.
  bool Offered();
  /// Shows or hides the button as Offered() says.
  void Refresh();
  /// Plays the rewarded video; watched to its end, the coins are multiplied. The offer is
  /// used up whatever the video's result.
  void Watch();

 protected:
  void OnEnabled() override { Refresh(); }
};
