#pragma once

#include "engine/assets/EngineType.h"
#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "toolkit/ads/AdResult.h"
#include "toolkit/ads/IAdsProvider.h"

namespace Varn::LumoToolkit::Ads {

/// The game's front end for ads: checks that the scene's provider is there and ready and
/// answers every show request through its callback. Whether ads are shown at all is the
/// caller's decision.
class AdsController : public engine::Component {
  ENGINE_TYPE(AdsController)

 public:
  /// The ad network; missing: every show request fails and logs an error.
  engine::Ref<IAdsProvider> provider;

  /// Shows an interstitial video; `callback` gets Failed at once when none can be shown.
  void ShowVideoAd(AdCallback callback);
  /// Shows a rewarded video; `callback` gets Failed at once when none can be shown.
  void ShowRewardedAd(AdCallback callback);
  /// Whether a rewarded video can be shown now (false without a provider, silently).
  bool RewardedVideoReady();
  /// Whether a banner can be shown now (false without a provider, silently).
  bool BannerReady();
  void ShowBanner();
  void HideBanner();

 private:
  bool CheckProvider(const AdCallback& callback);
  bool CheckProvider();
};

}  // namespace Varn::LumoToolkit::Ads
