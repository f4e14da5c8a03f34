/*
 * Plays placeholder ads from a fixture scene through AdsController and steps frames to check the
 * panel's gauge, countdown and close button against the time watched. An ad ends with Finish() or
 * Skip() on its panel, which hides it and passes one result to the callback given at the request.
 * Tests read those results from a shared list.
 */
#include "toolkit/ads/FakeAdsProvider.h"

#include <gtest/gtest.h>

#include <vector>

#include "engine/assets/AssetDatabase.h"
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/core/SceneObject.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "toolkit/ads/AdsController.h"
#include "toolkit/ads/UIFakeVideoAd.h"

namespace toolkit_tests {
namespace {

using engine::LogLevel;
using engine::SceneObject;
using Varn::LumoToolkit::Ads::AdResult;
using Varn::LumoToolkit::Ads::AdsController;

// Two placeholder panels of 2 s on a canvas: "Video ad", which cannot be skipped, and
// "Rewarded ad", which can; "Ads" offers both, "Ads without rewarded" only the first.
class FakeAdsTest : public ::testing::Test {
 protected:
  // EXPECT and not ASSERT, because a fatal assertion returns a value and cannot be used in a
  // constructor.
  FakeAdsTest() {
    db.LoadScene("scenes/FakeAds.scene.json", runtime.GetScene());
    EXPECT_FALSE(db.HasProblems());
  }

  SceneObject* Panel(std::string_view name) {
    return runtime.GetScene().FindRoot("UI")->FindChild(name);
  }
  AdsController& Controller(std::string_view name) {
    return *runtime.GetScene().FindRoot(name)->Get<AdsController>();
  }
  auto Recorder() {
    return [this](AdResult result) { results.push_back(result); };
  }
  static float Gauge(SceneObject* panel) {
    return panel->FindChild("Gauge")->Get<engine::ui::Image>()->fillAmount;
  }
  static bool CloseShown(SceneObject* panel) { return panel->FindChild("Close")->ActiveSelf(); }
  static std::string Countdown(SceneObject* panel) {
    return panel->FindChild("Countdown")->Get<engine::ui::Text>()->GetText();
  }

  engine::LogCapture log{true};
  engine::Runtime runtime;
  engine::AssetDatabase db{PUFFBALL_TEST_FIXTURES "/toolkit/ads"};
  std::vector<AdResult> results;
};

TEST_F(FakeAdsTest, VideoIsWatchedInRealTimeThenClosedAsFinishedOnce) {
  SceneObject* panel = Panel("Video ad");
  runtime.GetClock().scale = 0.0f;  // a game that stops while the ad plays
  Controller("Ads").ShowVideoAd(Recorder());
  EXPECT_TRUE(panel->ActiveSelf());
  // Read before any frame has run, so showing the panel must itself set the gauge to zero.
  EXPECT_FLOAT_EQ(Gauge(panel), 0.0f);
  runtime.Frame();
  // The countdown rounds up: after one frame of 1/60 s, 1.98 s are left and "2" is shown.
  EXPECT_EQ(Countdown(panel), "2");
  EXPECT_FALSE(CloseShown(panel));

  runtime.RunFrames(60);
  // 61 frames have run, so the gauge stands at 61/120, about 0.508, and the 0.98 s left round up
  // to "1".
  EXPECT_NEAR(Gauge(panel), 0.5f, 0.01f);
  EXPECT_EQ(Countdown(panel), "1");
  panel->Get<Varn::LumoToolkit::Ads::UIFakeVideoAd>()->Skip();  // not allowed for this one
  EXPECT_TRUE(panel->ActiveSelf());
  runtime.RunFrames(57);  // 1.97 s
  EXPECT_FALSE(CloseShown(panel));
  // This makes 121 frames, or 2.02 s, just past the length of the ad; the gauge must stop at 1 and
  // not reach 121/120.
  runtime.RunFrames(3);
  EXPECT_TRUE(CloseShown(panel));
  EXPECT_FLOAT_EQ(Gauge(panel), 1.0f);
  // Running out of time only offers the close button; the result waits for Finish().
  EXPECT_TRUE(results.empty());

  auto* ad = panel->Get<Varn::LumoToolkit::Ads::UIFakeVideoAd>();
  ad->Finish();
  // A second call must not report again, as a caller could otherwise pay out twice.
  ad->Finish();
  EXPECT_EQ(results, std::vector<AdResult>{AdResult::Finished});
  EXPECT_FALSE(panel->ActiveSelf());
}

TEST_F(FakeAdsTest, RewardedVideoCanBeSkippedBeforeTheTimeIsUp) {
  SceneObject* panel = Panel("Rewarded ad");
  Controller("Ads").ShowRewardedAd(Recorder());
  // About 0.17 s of the 2 s, well before the close button would appear.
  runtime.RunFrames(10);
  panel->Get<Varn::LumoToolkit::Ads::UIFakeVideoAd>()->Skip();
  EXPECT_EQ(results, std::vector<AdResult>{AdResult::Skipped});
  EXPECT_FALSE(panel->ActiveSelf());

  // Shown again, the panel starts over.
  Controller("Ads").ShowRewardedAd(Recorder());
  // The skipped showing had moved the gauge on by ten frames, so zero here proves the reset.
  EXPECT_FLOAT_EQ(Gauge(panel), 0.0f);
  EXPECT_FALSE(CloseShown(panel));
}

TEST_F(FakeAdsTest, MissingRewardedPanelIsNotReady) {
  AdsController& ads = Controller("Ads without rewarded");
  EXPECT_FALSE(ads.RewardedVideoReady());
  ads.ShowRewardedAd(Recorder());
  EXPECT_EQ(results, std::vector<AdResult>{AdResult::Failed});
  EXPECT_TRUE(log.Has(LogLevel::Info, "Rewarded ad provider not ready"));
  // The panel exists in the scene, but this controller's request must not open it.
  EXPECT_FALSE(Panel("Rewarded ad")->ActiveSelf());
  EXPECT_FALSE(ads.BannerReady());
}

}  // namespace
}  // namespace toolkit_tests
