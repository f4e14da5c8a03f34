#include "game/services/CoinsVideoOffer.h"

#include <optional>
#include <string>

#include "game/flow/CoreController.h"
#include "tests/game/AppTestWorld.h"
#include "toolkit/abtests/ABFeaturesController.h"
#include "toolkit/abtests/ToolkitABCohortProvider.h"
#include "toolkit/ads/UIFakeVideoAd.h"

namespace {

using Varn::LumoToolkit::ABTests::ABFeaturesController;
using Varn::LumoToolkit::ABTests::ToolkitABCohortProvider;

// The fixture game beside a victory screen holding the offer, a fake rewarded video of 1 s
// and the A/B set-up; the player's cohort is chosen per test.
class CoinsVideoOfferTest : public gametest::AppWorld {
 protected:
  void Start(const std::string& cohort) {
    Load();
    db.LoadScene("scenes/CoinsOffer.scene.json", runtime.GetScene());
    ASSERT_FALSE(db.HasProblems()) << engine::FormatProblems(db.Problems());
    saved = cohort;
    runtime.GetScene().FindFirst<ToolkitABCohortProvider>()->Setup(
        [this] { return saved; }, [this](const std::string& c) { saved = c; });
    victory = runtime.GetScene().FindRoot("Victory");
    offer = victory->Get<CoinsVideoOffer>();
    offer->coreGame = core;
    watch = victory->FindChild("Watch");
  }
  // The level is won with `coins` coins and the victory screen shows.
  void Win(int coins) {
    core->currenciesController.WinCurrency(coins, nullptr);
    victory->SetActive(true);
  }

  std::optional<std::string> saved;
  engine::SceneObject* victory = nullptr;
  engine::SceneObject* watch = nullptr;
  CoinsVideoOffer* offer = nullptr;
};

TEST_F(CoinsVideoOfferTest, AWatchedVideoMultipliesTheLevelsCoinsOnce) {
  Start("CoinsVideo");
  Win(7);
  ASSERT_TRUE(watch->ActiveSelf());
  offer->Watch();
  EXPECT_FALSE(watch->ActiveSelf());
  engine::SceneObject* ad = runtime.GetScene().FindRoot("Video ad");
  ASSERT_TRUE(ad->ActiveSelf());
  runtime.RunFrames(6);  // 1.5 s of real time
  ad->Get<Varn::LumoToolkit::Ads::UIFakeVideoAd>()->Finish();
  const int multiplier = core->currenciesController.Def().currencyMultiplier;
  EXPECT_EQ(core->currenciesController.CurrenciesWon(), 7 * multiplier);
  offer->Refresh();
  EXPECT_FALSE(watch->ActiveSelf());  // used up
}

TEST_F(CoinsVideoOfferTest, OffByDefaultAndForSkippedVideos) {
  Start("Control");
  Win(7);
  EXPECT_FALSE(watch->ActiveSelf());
  offer->Watch();
  EXPECT_FALSE(runtime.GetScene().FindRoot("Video ad")->ActiveSelf());

  ABFeaturesController::Instance()->ClearCache();
  runtime.GetScene().FindFirst<ToolkitABCohortProvider>()->SetCurrentCohort("CoinsVideo");
  offer->Refresh();
  ASSERT_TRUE(watch->ActiveSelf());
  offer->Watch();
  runtime.GetScene().FindRoot("Video ad")->Get<Varn::LumoToolkit::Ads::UIFakeVideoAd>()->Skip();
  EXPECT_EQ(core->currenciesController.CurrenciesWon(), 7);
}

}  // namespace
