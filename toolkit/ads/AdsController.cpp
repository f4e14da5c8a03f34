/*
 * Stands between the game and the ad provider. Show requests pass through CheckProvider and then a
 * readiness test; the callback goes on to the provider only when both succeed, and otherwise gets
 * Failed here. The readiness queries take a quieter path that logs nothing.
 */
#include "toolkit/ads/AdsController.h"

#include "engine/assets/TypeRegistry.h"

#include <utility>

#include "engine/core/Log.h"

namespace Varn::LumoToolkit::Ads {
namespace {

void Answer(const AdCallback& callback, AdResult result) {
  if (callback) callback(result);
}

}  // namespace

void AdsController::ShowVideoAd(AdCallback callback) {
  engine::Log::Info("ShowVideoAd", this);
  if (!CheckProvider(callback)) return;
  if (provider->InterstitialReady()) {
    // From here the provider owns the answer. The return matters: falling through would use a
    // moved-from callback and report Failed for an ad that was passed on.
    provider->ShowInterstitialAd(std::move(callback));
    return;
  }
  engine::Log::Info("Interstitial ad provider not ready", this);
  Answer(callback, AdResult::Failed);
}

void AdsController::ShowRewardedAd(AdCallback callback) {
  engine::Log::Info("ShowRewardedAd", this);
  if (!CheckProvider(callback)) return;
  if (provider->RewardedReady()) {
    provider->ShowRewardedAd(std::move(callback));
    return;
  }
  engine::Log::Info("Rewarded ad provider not ready", this);
  Answer(callback, AdResult::Failed);
}

bool AdsController::RewardedVideoReady() {
  // Uses TryGet instead of CheckProvider, so polling this without a provider does not fill the log
  // with errors.
  IAdsProvider* current = provider.TryGet();
  return current && current->RewardedReady();
}

bool AdsController::BannerReady() {
  IAdsProvider* current = provider.TryGet();
  return current && current->BannerReady();
}

void AdsController::ShowBanner() {
  engine::Log::Info("ShowBanner", this);
  if (!CheckProvider()) return;
  if (provider->BannerReady())
    provider->ShowBanner();
  else
    engine::Log::Info("Banner ad provider not ready", this);
}

void AdsController::HideBanner() {
  engine::Log::Info("HideBanner", this);
  // Asks no BannerReady, so a banner can be hidden even while no new one is ready.
  if (CheckProvider()) provider->HideBanner();
}

bool AdsController::CheckProvider(const AdCallback& callback) {
  if (CheckProvider()) return true;
  Answer(callback, AdResult::Failed);
  return false;
}

bool AdsController::CheckProvider() {
  if (provider) return true;
  engine::Log::Error("No video provider defined", this);
  return false;
}

}  // namespace Varn::LumoToolkit::Ads

ENGINE_FIELDS(Varn::LumoToolkit::Ads::AdsController, engine::Component) {
  t.Field("provider", &Varn::LumoToolkit::Ads::AdsController::provider);
}
