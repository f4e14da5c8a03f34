#include "game/services/CoinsVideoOffer.h"

#include <filesystem>
#include <optional>
#include <string>

#include "engine/ui/Button.h"
#include "game/flow/AppController.h"
#include "game/flow/CoreController.h"
#include "game/player/Player.h"
#include "game/ui/UIVictory.h"
#include "tests/game/AppTestWorld.h"
#include "toolkit/abtests/ABFeaturesController.h"
#include "toolkit/abtests/ToolkitABCohortProvider.h"
#include "toolkit/ads/UIFakeVideoAd.h"
#include "toolkit/ui/TextWrapper.h"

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

namespace {

// The game's own scene: its victory screen carries the offer, shown to a player of the cohort
// that has it, and tapping it plays the placeholder video.
TEST(CoinsVideoOfferInTheGame, TheVictoryScreenOffersAndPlaysTheVideo) {
  testing_support::TempFolder data;
  engine::App::SetDataFolder(data.Path());
  testing_support::WriteText(data.Path() / "abtests.json", "{\"cohort\": \"CoinsVideo\"}");
  engine::LogCapture log(true);
  engine::Runtime runtime;
  engine::AssetDatabase db(PUFFBALL_SOURCE_ASSETS);
  db.LoadScene("scenes/Game.scene.json", runtime.GetScene());
  ASSERT_FALSE(db.HasProblems()) << engine::FormatProblems(db.Problems());
  runtime.RunFrames(2);

  auto* core = runtime.GetScene().FindFirst<CoreController>();
  core->currenciesController.WinCurrency(4, nullptr);
  auto* victory = runtime.GetScene().FindFirst<UIVictory>(true);
  ASSERT_NE(victory, nullptr);
  victory->Show();
  runtime.RunFrames(2);
  engine::SceneObject* watch = victory->Owner().FindChild("CoinsVideo")->FindChild("Watch");
  ASSERT_TRUE(watch->ActiveInHierarchy());
  EXPECT_EQ(watch->FindChild("Label")->Get<Varn::LumoToolkit::TextWrapper>()->Text(),
            "\u25b6  \u00d73");

  watch->Get<engine::ui::Button>()->Click();
  EXPECT_TRUE(runtime.GetScene().FindRoot("AdsUI")->FindChild("RewardedAd")->ActiveSelf());
  EXPECT_FALSE(watch->ActiveSelf());
}

// A cohort file that cannot be read: one error line, a cohort drawn for this run only, and the
// won level ends on its victory screen and goes on to the next as ever.
TEST(CoinsVideoOfferInTheGame, AnUnreadableCohortFileLeavesTheVictoryFlowWhole) {
  testing_support::TempFolder data;
  engine::App::SetDataFolder(data.Path());
  std::filesystem::create_directory(data.Path() / "abtests.json");
  engine::LogCapture log(true);
  engine::Runtime runtime;
  engine::AssetDatabase db(PUFFBALL_SOURCE_ASSETS);
  db.LoadScene("scenes/Game.scene.json", runtime.GetScene());
  ASSERT_FALSE(db.HasProblems()) << engine::FormatProblems(db.Problems());
  runtime.RunFrames(2);

  auto* appController = runtime.GetScene().FindFirst<AppController>();
  auto* core = runtime.GetScene().FindFirst<CoreController>();
  appController->Go();
  core->currenciesController.WinCurrency(4, nullptr);
  for (std::size_t i = 0; i < core->CurrentLevel().size(); ++i) {
    core->CurrentPlayer()->OnReachEnd.Invoke();
    runtime.RunUntil(
        [&] {
          return core->GameStateMachine.CurrentState() != &core->GS_SECTION_ENDING &&
                 core->GameStateMachine.CurrentState() != &core->GS_SECTION_TRANSTION;
        },
        400);
  }
  auto* victory = runtime.GetScene().FindFirst<UIVictory>(true);
  ASSERT_TRUE(victory->Owner().ActiveSelf()) << "the victory screen shows";
  runtime.RunFrames(2);
  EXPECT_TRUE(log.Has(engine::LogLevel::Error,
                      "Cannot read " + (data.Path() / "abtests.json").string() +
                          ": it is a folder; it is left as it is and not saved over"));
  victory->Continue();
  runtime.RunFrames(2);
  EXPECT_EQ(appController->GetPlayerLevel(), 1);
  EXPECT_TRUE(std::filesystem::is_directory(data.Path() / "abtests.json"));
}

}  // namespace
