/*
 * Checks how AdsController answers when it has no provider and when its provider is never ready.
 * In both cases a requested ad must still report Failed to its callback before the call returns,
 * since no frame is run. The outcomes gather in one result list and one log capture, which the
 * tests clear between stages to count a single stage's messages.
 */
#include "toolkit/ads/AdsController.h"

#include <gtest/gtest.h>

#include <string_view>
#include <vector>

#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/core/SceneObject.h"
#include "toolkit/ads/LumoMonetV3AdsProvider.h"

namespace toolkit_tests {
namespace {

using engine::LogLevel;
using Varn::LumoToolkit::Ads::AdResult;
using Varn::LumoToolkit::Ads::AdsController;
using Varn::LumoToolkit::Ads::LumoMonetV3AdsProvider;

class AdsControllerTest : public ::testing::Test {
 protected:
  AdsControllerTest() { controller = engine::SceneObject::Create("Ads")->Add<AdsController>(); }

  auto Recorder() {
    // Captures the fixture, so the callback is good only while the test lives; results keep the
    // order of the answers.
    return [this](AdResult result) { results.push_back(result); };
  }

  engine::LogCapture log{true};
  engine::Runtime runtime;
  AdsController* controller = nullptr;
  std::vector<AdResult> results;
};

TEST_F(AdsControllerTest, WithoutProviderShowsFailAtOnceWithAnError) {
  controller->ShowVideoAd(Recorder());
  controller->ShowRewardedAd(Recorder());
  EXPECT_EQ(results, (std::vector<AdResult>{AdResult::Failed, AdResult::Failed}));
  EXPECT_EQ(log.Count(LogLevel::Error, "No video provider defined"), 2);
  EXPECT_TRUE(log.Has(LogLevel::Info, "ShowVideoAd"));
  EXPECT_TRUE(log.Has(LogLevel::Info, "ShowRewardedAd"));

  log.Clear();
  EXPECT_FALSE(controller->RewardedVideoReady());
  EXPECT_FALSE(controller->BannerReady());
  // Asking whether an ad is ready must stay silent, unlike asking to show one.
  EXPECT_TRUE(log.Records().empty());

  controller->ShowBanner();
  controller->HideBanner();
  // One error each from ShowBanner() and HideBanner(), as the log was cleared after the ad
  // requests.
  EXPECT_EQ(log.Count(LogLevel::Error, "No video provider defined"), 2);
  // Banner calls take no callback, so the two earlier results are still the only ones.
  EXPECT_EQ(results.size(), 2u);
}

TEST_F(AdsControllerTest, ServiceProviderIsNeverReadyAndFailsEveryRequest) {
  controller->provider = controller->Owner().Add<LumoMonetV3AdsProvider>();
  controller->ShowVideoAd(Recorder());
  controller->ShowRewardedAd(Recorder());
  EXPECT_EQ(results, (std::vector<AdResult>{AdResult::Failed, AdResult::Failed}));
  EXPECT_TRUE(log.Has(LogLevel::Info, "Interstitial ad provider not ready"));
  EXPECT_TRUE(log.Has(LogLevel::Info, "Rewarded ad provider not ready"));
  EXPECT_FALSE(controller->RewardedVideoReady());

  controller->ShowBanner();
  EXPECT_TRUE(log.Has(LogLevel::Info, "Banner ad provider not ready"));
  log.Clear();
  controller->HideBanner();
  // Hiding logs its own name and no "not ready" line. The ASSERT also guards the index below.
  ASSERT_EQ(log.Records().size(), 1u);
  EXPECT_EQ(log.Records()[0].text, "HideBanner");
  EXPECT_EQ(log.CountLevel(LogLevel::Error), 0);
}

}  // namespace
}  // namespace toolkit_tests
