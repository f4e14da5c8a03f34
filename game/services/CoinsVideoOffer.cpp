#include "game/services/CoinsVideoOffer.h"

#include "game/flow/CoreController.h"
#include "toolkit/abtests/ABFeaturesController.h"

using Varn::LumoToolkit::ABTests::ABFeaturesController;
using Varn::LumoToolkit::Ads::AdResult;

bool CoinsVideoOffer::Offered() {
  ABFeaturesController* features = ABFeaturesController::Instance().TryGet();
  Varn::LumoToolkit::Ads::AdsController* front = ads.TryGet();
  CoreController* core = coreGame.TryGet();
  if (!features || !front || !core) return false;
  const CoreCurrenciesController& coins = core->currenciesController;
  return coins.CurrenciesWon() > 0 && !coins.CurrenciesMultiplied() &&
         features->IsFeatureActive(feature) && front->RewardedVideoReady();
}

void CoinsVideoOffer::Refresh() {
  if (engine::SceneObject* button = offerButton.TryGet()) button->SetActive(Offered());
}

void CoinsVideoOffer::Watch() {
  if (!Offered()) return;
  if (engine::SceneObject* button = offerButton.TryGet()) button->SetActive(false);
  // Held by reference: the ad ends frames later, when the screen or the level may be gone.
  engine::Ref<CoreController> core = coreGame;
  engine::Ref<engine::Transform> from = coinsFrom;
  ads->ShowRewardedAd([core, from](AdResult result) {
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
  t.Method("Watch", &CoinsVideoOffer::Watch);
  t.Method("Refresh", &CoinsVideoOffer::Refresh);
}
