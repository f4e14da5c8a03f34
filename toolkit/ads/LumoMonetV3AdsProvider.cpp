/*
 * Answers both kinds of request with Failed before the call returns, and registers the identifiers
 * as fields.
 */
#include "toolkit/ads/LumoMonetV3AdsProvider.h"

#include "engine/assets/TypeRegistry.h"

namespace Varn::LumoToolkit::Ads {

void LumoMonetV3AdsProvider::ShowInterstitialAd(AdCallback callback) {
  // The callback runs inside this call, so a caller must have its own state in order before
  // asking. The test is needed because calling an empty std::function throws.
  if (callback) callback(AdResult::Failed);
}

void LumoMonetV3AdsProvider::ShowRewardedAd(AdCallback callback) {
  if (callback) callback(AdResult::Failed);
}

}  // namespace Varn::LumoToolkit::Ads

ENGINE_FIELDS(Varn::LumoToolkit::Ads::LumoMonetV3AdsProvider,
              Varn::LumoToolkit::Ads::IAdsProvider) {
  using Varn::LumoToolkit::Ads::LumoMonetV3AdsProvider;
  t.Field("rewardedPlacementId", &LumoMonetV3AdsProvider::rewardedPlacementId);
  t.Field("simplePlacementId", &LumoMonetV3AdsProvider::simplePlacementId);
  t.Field("bannerPlacementId", &LumoMonetV3AdsProvider::bannerPlacementId);
  t.Field("androidGameId", &LumoMonetV3AdsProvider::androidGameId);
  t.Field("iosGameId", &LumoMonetV3AdsProvider::iosGameId);
  t.Field("debugMode", &LumoMonetV3AdsProvider::debugMode);
}
