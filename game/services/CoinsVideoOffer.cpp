/*
 * Runs an optional offer to multiply the level's coins for a watched video. Offered() is the one
 * gate: Refresh uses it to show or hide the button, and Watch asks it again before playing. A
 * finished video calls MultiplyCurrencies, whose extra coins then travel as an ordinary win.
 * Refreshes come from the component being enabled and from the screen above being shown.
 */
#include "game/services/CoinsVideoOffer.h"

#include "engine/assets/TypeRegistry.h"

#include <fmt/format.h>

#include <exception>
#include <string>

#include "engine/core/Log.h"
#include "game/flow/CoreController.h"
#include "toolkit/abtests/ABFeaturesController.h"

using Varn::LumoToolkit::ABTests::ABFeaturesController;
using Varn::LumoToolkit::Ads::AdResult;

void CoinsVideoOffer::OnCreate() {
  screen_ = Owner().FindUp<Varn::LumoToolkit::UI::UIMenuBase>();
  // With no screen above, only OnEnabled and direct calls refresh the offer.
  if (auto* screen = screen_.TryGet())
    shown_ = screen->onShow.Add([this](const std::string&) { Refresh(); });
}

void CoinsVideoOffer::OnDestroyed() {
  // The listener captures a plain `this`, so it must be removed before the component goes.
  if (auto* screen = screen_.TryGet()) screen->onShow.Remove(shown_);
}

bool CoinsVideoOffer::Offered() {
  ABFeaturesController* features = ABFeaturesController::Instance().TryGet();
  Varn::LumoToolkit::Ads::AdsController* front = ads.TryGet();
  CoreController* core = coreGame.TryGet();
  if (!features || !front || !core) return false;
  const CoreCurrenciesController& coins = core->currenciesController;
  // Coins are tested before the feature, so a level without winnings, or one already multiplied,
  // never asks for the player's A/B feature.
  if (coins.CurrenciesWon() <= 0 || coins.CurrenciesMultiplied()) return false;
  // The offer is a bonus: whatever goes wrong in deciding it, the victory screen goes on.
  try {
    return features->IsFeatureActive(feature) && front->RewardedVideoReady();
  } catch (const std::exception& e) {
    engine::Log::Error(std::string("The coins video offer is off: ") + e.what(), this);
    return false;
  }
}

void CoinsVideoOffer::Refresh() {
  const bool offered = Offered();
  if (engine::SceneObject* button = offerButton.TryGet()) button->SetActive(offered);
  Varn::LumoToolkit::TextWrapper* text = multiplierText.TryGet();
  // A true `offered` means coreGame was found, so it is used below without another test. A
  // withdrawn offer leaves the old text on the hidden button.
  if (offered && text)
    text->SetText(
        fmt::format("\u25b6  \u00d7{}", coreGame->currenciesController.Def().currencyMultiplier));
}

void CoinsVideoOffer::Watch() {
  // The state may have changed since the button was shown, for example when the video is no longer
  // ready.
  if (!Offered()) return;
  // Hidden before the ad starts, so a second click cannot request another video.
  if (engine::SceneObject* button = offerButton.TryGet()) button->SetActive(false);
  // Held by reference: the ad ends frames later, when the screen or the level may be gone.
  engine::Ref<CoreController> core = coreGame;
  engine::Ref<engine::Transform> from = coinsFrom;
  ads->ShowRewardedAd([core, from](AdResult result) {
    // A video that was not watched to its end earns nothing.
    if (result != AdResult::Finished) return;
    if (CoreController* game = core.TryGet())
      game->currenciesController.MultiplyCurrencies(from.TryGet());
  });
}

ENGINE_FIELDS(CoinsVideoOffer, engine::Component) {
  t.Field("ads", &CoinsVideoOffer::ads);
  t.Field("coreGame", &CoinsVideoOffer::coreGame);
  t.Field("feature", &CoinsVideoOffer::feature);
  t.Field("offerButton", &CoinsVideoOffer::offerButton);
  t.Field("coinsFrom", &CoinsVideoOffer::coinsFrom);
  t.Field("multiplierText", &CoinsVideoOffer::multiplierText);
  t.Method("Watch", &CoinsVideoOffer::Watch);
  t.Method("Refresh", &CoinsVideoOffer::Refresh);
}
