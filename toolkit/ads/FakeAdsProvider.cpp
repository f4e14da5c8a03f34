/*
 * Sends each kind of request to its own placeholder panel, which takes over the callback and
 * answers when it is closed.
 */
#include "toolkit/ads/FakeAdsProvider.h"

#include "engine/assets/TypeRegistry.h"

#include <utility>

namespace Varn::LumoToolkit::Ads {

void FakeAdsProvider::ShowInterstitialAd(AdCallback callback) {
  // The panel is tested here as well, so a caller that skips InterstitialReady still gets Failed
  // instead of no answer.
  if (UIFakeVideoAd* panel = fakeVideoAdObj.TryGet())
    panel->Show(std::move(callback));
  else if (callback)
    callback(AdResult::Failed);
}

void FakeAdsProvider::ShowRewardedAd(AdCallback callback) {
  if (UIFakeVideoAd* panel = fakeRewardedVideoAdObj.TryGet())
    panel->Show(std::move(callback));
  else if (callback)
    callback(AdResult::Failed);
}

}  // namespace Varn::LumoToolkit::Ads

ENGINE_FIELDS(Varn::LumoToolkit::Ads::FakeAdsProvider, Varn::LumoToolkit::Ads::IAdsProvider) {
  using Varn::LumoToolkit::Ads::FakeAdsProvider;
  t.Field("fakeVideoAdObj", &FakeAdsProvider::fakeVideoAdObj);
  t.Field("fakeRewardedVideoAdObj", &FakeAdsProvider::fakeRewardedVideoAdObj);
}
