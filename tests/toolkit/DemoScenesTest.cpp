// The toolkit's demo scenes of the game's own content, run headless.

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>

#include "engine/assets/AssetDatabase.h"
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/input/InputSystem.h"
#include "engine/input/ScriptedInputSource.h"
#include "engine/platform/App.h"
#include "engine/platform/RecordingLinkOpener.h"
#include "engine/ui/PointerSystem.h"
#include "engine/ui/Rect.h"
#include "toolkit/abtests/ABFeaturesController.h"
#include "toolkit/abtests/ToolkitABCohortProvider.h"
#include "toolkit/ads/AdsController.h"
#include "toolkit/pooling/DelayedDestroy.h"
#include "toolkit/pooling/PooledObject.h"
#include "toolkit/pooling/PoolsManager.h"
#include "toolkit/ui/TextWrapper.h"
#include "toolkit/utils/PauseController.h"
#include "toolkit/utils/PlaceBetween.h"
#include "toolkit/utils/RatingManager.h"

namespace toolkit_tests {
namespace {

using engine::LogLevel;
using engine::SceneObject;
using engine::Vec3;

// Holds what each demo test needs to load and step a scene without a window. The log capture is
// declared first, so it is listening before the runtime exists and is destroyed last.
class DemoScenesTest : public ::testing::Test {
 protected:
  // A failed ASSERT leaves only this helper, so the calling test carries on with whatever was
  // loaded.
  void Load(const char* path) {
    db.LoadScene(path, runtime.GetScene());
    ASSERT_FALSE(db.HasProblems());
  }
  SceneObject* Root(std::string_view name) { return runtime.GetScene().FindRoot(name); }

  engine::LogCapture log{true};
  engine::Runtime runtime;
  engine::AssetDatabase db{PUFFBALL_SOURCE_ASSETS};
};

TEST_F(DemoScenesTest, SpawnersBuildNestedCopiesFromPreloadedPools) {
  Load("scenes/demo/Spawners.scene.json");
  SceneObject* container = Root("Pools")->FindChild("Container");
  EXPECT_EQ(container->ChildCount(), 8);  // the sparks wait; both preloaded turrets are in use
  for (const char* name : {"Left base", "Right base"}) {
    // The turret is the base's first child; a parent with exactly one child shows that the spawner
    // filled it once. The same check on the mount covers the copy nested inside the turret.
    SceneObject* turret = Root(name)->Child(0);
    EXPECT_EQ(turret->Parent()->ChildCount(), 1);
    EXPECT_EQ(turret->FindChild("Mount")->ChildCount(), 1);
    EXPECT_TRUE(turret->FindChild("Mount")->Child(0)->ActiveInHierarchy());
  }
  runtime.Frame();
  EXPECT_FALSE(Root("Authoring guide")->ActiveSelf());

  auto* middle = Root("Middle");
  // Moved off the middle first, so that the origin checked below can only come from Place().
  middle->GetTransform().SetPosition(Vec3(0, 5, 0));
  middle->Get<Varn::LumoToolkit::PlaceBetween>()->Place();
  EXPECT_EQ(middle->GetTransform().Position(), Vec3(0.0f));

  auto* spark =
      db.LoadTemplate<Varn::LumoToolkit::DelayedDestroy>("templates/demo/Spark.template.json");
  auto* copy = Varn::LumoToolkit::Pooling::PoolsManager::InstantiatePrefab(
      spark, nullptr, Vec3(0.0f), engine::Quat(0.0f, 0.0f, 0.0f, 0.0f), true);
  EXPECT_EQ(copy->Owner().name, "Spark_0");
  // At 60 frames a second this is just over half a second, enough for the spark's delay to run
  // out. The copy can still be read afterwards because it goes back under the pool's container
  // instead of being deleted.
  runtime.RunFrames(31);
  EXPECT_EQ(copy->Owner().Parent(), container);
  EXPECT_EQ(log.CountLevel(LogLevel::Warning), 0);
}

TEST_F(DemoScenesTest, ServicesAnswerFromTheirAuthoredSetUp) {
  // Shared with App, so that the test keeps a handle on which to read the opened links.
  auto opener = std::make_shared<engine::RecordingLinkOpener>();
  engine::App::SetLinkOpener(opener);
  // Set explicitly so that the store link chosen does not depend on the machine running the test.
  engine::App::SetPlatform(engine::Platform::Linux);
  Load("scenes/demo/Services.scene.json");

  Varn::LumoToolkit::RatingManager::TryOpenRating();
  // Comparing the whole list also proves that the link was opened only once.
  EXPECT_EQ(opener->opened, std::vector<std::string>{"https://varn.example.com/puffball"});

  auto* provider =
      runtime.GetScene().FindFirst<Varn::LumoToolkit::ABTests::ToolkitABCohortProvider>();
  // A cohort that is already saved takes chance out of the test. The callbacks capture this local
  // by reference, so they must not be called after the test body ends.
  std::optional<std::string> saved = "CoinsVideo";
  provider->Setup([&] { return saved; }, [&](const std::string& c) { saved = c; });
  EXPECT_TRUE(Varn::LumoToolkit::ABTests::ABFeaturesController::Instance()->IsFeatureActive(
      "victoryCoinsVideo"));

  auto* service =
      Root("Services")->FindChild("Ads service")->Get<Varn::LumoToolkit::Ads::AdsController>();
  std::optional<Varn::LumoToolkit::Ads::AdResult> result;
  service->ShowRewardedAd([&](Varn::LumoToolkit::Ads::AdResult r) { result = r; });
  // An empty optional would differ from Failed, so this also checks that the callback ran, and
  // that it did so before ShowRewardedAd() returned, as no frame passes in between.
  EXPECT_EQ(result, Varn::LumoToolkit::Ads::AdResult::Failed);

  auto* pause = runtime.GetScene().FindFirst<Varn::LumoToolkit::PauseController>();
  pause->StartGame();
  runtime.SendAppPaused(true);
  EXPECT_TRUE(pause->Paused());
  runtime.SendAppPaused(false);
  // Coming back to the app starts a resume phase instead of lifting the pause at once; the 181
  // frames below are just over three seconds, by which time it must be over.
  EXPECT_TRUE(pause->Resuming());
  runtime.RunFrames(181);
  EXPECT_FALSE(pause->Paused());
}

// The placeholder ads of the demo answer through their buttons, tapped like a player would.
TEST_F(DemoScenesTest, PlaceholderAdsAnswerThroughTheirButtons) {
  auto& input = runtime.System<engine::InputSystem>().EmplaceSource<engine::ScriptedInputSource>();
  // Called for its effect alone: the pointer system has to be part of the runtime for the scripted
  // presses to reach the buttons.
  runtime.System<engine::ui::PointerSystem>();
  Load("scenes/demo/Services.scene.json");
  auto* ads = Root("Services")->FindChild("Ads")->Get<Varn::LumoToolkit::Ads::AdsController>();
  SceneObject* rewarded = Root("UI")->FindChild("Rewarded ad");
  // Taps the centre of a button. The rectangle is read only after a frame has laid it out, the
  // release is scheduled a frame after the press, and the last two frames let both be handled.
  auto tap = [&](SceneObject* button) {
    runtime.Frame();  // lays the UI out
    const engine::Vec2 at = button->Get<engine::ui::Rect>()->WorldRect().Center();
    input.Press(at);
    input.Release(input.NextFrame());
    runtime.RunFrames(2);
  };

  std::vector<Varn::LumoToolkit::Ads::AdResult> results;
  auto record = [&](Varn::LumoToolkit::Ads::AdResult r) { results.push_back(r); };
  ASSERT_TRUE(ads->RewardedVideoReady());
  ads->ShowRewardedAd(record);
  tap(rewarded->FindChild("Skip"));
  EXPECT_FALSE(rewarded->ActiveSelf());

  SceneObject* video = Root("UI")->FindChild("Video ad");
  ads->ShowVideoAd(record);
  // Five seconds at 60 frames a second, with two frames to spare, after which the close button has
  // to be there to tap.
  runtime.RunFrames(5 * 60 + 2);
  SceneObject* close = video->FindChild("Close");
  ASSERT_TRUE(close->ActiveSelf());
  tap(close);
  EXPECT_FALSE(video->ActiveSelf());
  // Both requests share one recorder, so the list checks the order of the answers and that each ad
  // answered once.
  EXPECT_EQ(results, (std::vector<Varn::LumoToolkit::Ads::AdResult>{
                         Varn::LumoToolkit::Ads::AdResult::Skipped,
                         Varn::LumoToolkit::Ads::AdResult::Finished}));
  EXPECT_FALSE(Root("UI")->FindChild("Fps")->Get<Varn::LumoToolkit::TextWrapper>()->Text().empty());
}

}  // namespace
}  // namespace toolkit_tests
