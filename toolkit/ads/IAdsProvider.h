#pragma once

#include "engine/assets/EngineType.h"
#include "engine/core/Component.h"
#include "toolkit/ads/AdResult.h"

namespace Varn::LumoToolkit::Ads {

/// An ad network behind AdsController. Every show request is answered through its callback
/// with exactly one AdResult. Banners are optional: by default none is ever ready.
class IAdsProvider : public engine::Component {
 public:
  /// Whether an interstitial video can be shown now.
  virtual bool InterstitialReady() = 0;
  virtual void ShowInterstitialAd(AdCallback callback) = 0;
  /// Whether a rewarded video can be shown now.
  virtual bool RewardedReady() = 0;
  virtual void ShowRewardedAd(AdCallback callback) = 0;
  /// Whether a banner can be shown now.
  virtual bool BannerReady() { return false; }
  virtual void ShowBanner() {}
  virtual void HideBanner() {}
};

}  // namespace Varn::LumoToolkit::Ads
