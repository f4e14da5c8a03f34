#pragma once

#include <string>

#include "engine/assets/EngineType.h"
#include "toolkit/ads/IAdsProvider.h"

namespace Varn::LumoToolkit::Ads {

/// The provider of the engine maker's ads service. No ad network is reached from this game:
/// it never has an ad ready and fails every request at once, so nothing is shown through it.
class LumoMonetV3AdsProvider : public IAdsProvider {
  ENGINE_TYPE(LumoMonetV3AdsProvider)

 public:
  /// Placement and game identifiers on the ads service; nothing reads them.
  std::string rewardedPlacementId = "rewardedVideo";
  std::string simplePlacementId = "video";
  std::string bannerPlacementId = "banner";
  std::string androidGameId;
  std::string iosGameId;
  bool debugMode = false;

  bool InterstitialReady() override { return false; }
  void ShowInterstitialAd(AdCallback callback) override;
  bool RewardedReady() override { return false; }
  void ShowRewardedAd(AdCallback callback) override;
};

}  // namespace Varn::LumoToolkit::Ads
