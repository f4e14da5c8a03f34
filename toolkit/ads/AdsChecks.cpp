// Content checks of the ads set-up, run by `puffball --validate`.

#include "engine/assets/ContentChecks.h"
#include "toolkit/ads/AdsController.h"

namespace {

void CheckAdsController(const Varn::LumoToolkit::Ads::AdsController& controller,
                        engine::CheckReport& report) {
  if (!controller.provider.IsSet())
    report.Add("/provider",
               "an AdsController needs a provider in the scene: without one every ad request "
               "fails");
}

const bool kAdsChecked =
    engine::ContentChecks::Add<Varn::LumoToolkit::Ads::AdsController>(CheckAdsController);

}  // namespace
