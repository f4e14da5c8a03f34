#pragma once

#include "engine/assets/EngineType.h"
#include "engine/core/Object.h"
#include "toolkit/ads/IAdsProvider.h"
#include "toolkit/ads/UIFakeVideoAd.h"

namespace Varn::LumoToolkit::Ads {

/// Stands in for an ad network with in-game placeholder screens: an interstitial or a
/// rewarded video is ready when its panel is set. No banners.
class FakeAdsProvider : public IAdsProvider {
  ENGINE_TYPE(FakeAdsProvider)

 public:
  bool InterstitialReady() override { return static_cast<bool>(fakeVideoAdObj); }
  void ShowInterstitialAd(AdCallback callback) override;
  bool RewardedReady() override { return static_cast<bool>(fakeRewardedVideoAdObj); }
  void ShowRewardedAd(AdCallback callback) override;

 private:
  engine::Ref<UIFakeVideoAd> fakeVideoAdObj;
  engine::Ref<UIFakeVideoAd> fakeRewardedVideoAdObj;
};

}  // namespace Varn::LumoToolkit::Ads
