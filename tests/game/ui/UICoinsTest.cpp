#include "game/ui/UICoins.h"

#include <functional>
#include <set>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "engine/assets/AssetDatabase.h"
#include "engine/audio/AudioSystem.h"
#include "engine/audio/Sound.h"
#include "tests/game/ui/ScreensWorld.h"
#include "toolkit/audio/SFX.h"

namespace {

// Runs an action in its first frame, where the game wins coins (not between frames).
class InFrame : public engine::Component {
 public:
  std::function<void()> action;

 protected:
  void OnFrame() override {
    if (action) std::exchange(action, nullptr)();
  }
};

class UICoinsTest : public gametest::ScreensWorld {
 protected:
  // Coins first seen under the flying container, per frame, for `frames` frames.
  std::vector<int> PopsPerFrame(int frames) {
    std::vector<int> pops;
    for (int f = 0; f < frames; ++f) {
      int fresh = 0;
      for (int i = 0; i < flying->ChildCount(); ++i)
        if (seen.insert(flying->Child(i)->InstanceId()).second) ++fresh;
      pops.push_back(fresh);
      runtime.Frame();
    }
    return pops;
  }
  void DuringNextFrame(std::function<void()> action) {
    engine::SceneObject::Create("InFrame")->Add<InFrame>()->action = std::move(action);
  }
  std::set<int> seen;
};

TEST_F(UICoinsTest, GroupsSpreadTheirCoinsAndQueueBehindEachOther) {
  Load();
  gametest::FieldOf<float>(*coins, "minPoppinCoinDT") = 0.5f;
  gametest::FieldOf<float>(*coins, "maxPoppingCoinGroupDuration") = 0.75f;
  mainMenu->StartGame();
  engine::SceneObject* source = engine::SceneObject::Create("Target");
  // Three coins 0.25 s apart, then two 0.375 s apart starting one spacing after the third.
  DuringNextFrame([&] {
    core->currenciesController.WinCurrency(3, &source->GetTransform());
    core->currenciesController.WinCurrency(2, &source->GetTransform());
    engine::Destroy(source);  // the coins took its position already
  });
  runtime.Frame();
  EXPECT_EQ(PopsPerFrame(6), (std::vector<int>{1, 1, 1, 1, 0, 1}));

  // Every coin lands and goes; the counter counts to the saved total.
  runtime.RunFrames(12);
  EXPECT_EQ(flying->ChildCount(), 0);
  EXPECT_EQ(app->GetCurrencies(), 5);
  EXPECT_EQ(coinsCounter->CurrentValue(), 5);
  EXPECT_EQ(coinsCounter->Get<engine::ui::Text>()->GetText(), "5");
}

TEST_F(UICoinsTest, OneCoinPopsAfterWhatIsLeftOfTheQueue) {
  Load();
  gametest::FieldOf<float>(*coins, "minPoppinCoinDT") = 0.5f;
  mainMenu->StartGame();
  DuringNextFrame([&] {
    core->currenciesController.WinCurrency(1, nullptr);
    core->currenciesController.WinCurrency(1, nullptr);
    core->currenciesController.WinCurrency(0, nullptr);  // no coin
  });
  runtime.Frame();
  EXPECT_EQ(PopsPerFrame(4), (std::vector<int>{1, 0, 1, 0}));
}

TEST_F(UICoinsTest, AWinSoundsOnceAndEachCoinAgainAsItLands) {
  engine::AudioSystem::SetNullDeviceDefault(true);
  engine::AssetDatabase sounds{PUFFBALL_TEST_FIXTURES "/toolkit"};
  Load();
  gametest::FieldOf<float>(*coins, "minPoppinCoinDT") = 0.25f;
  for (const char* field : {"collectCoinSFX", "collectCoinDoneSFX"})
    gametest::FieldOf<Varn::LumoToolkit::SFX>(*coins, field).clip =
        sounds.Load<engine::Sound>("audio/Beep.wav");
  mainMenu->StartGame();
  // Sounds made under the coin counter so far, each counted once.
  std::set<int> heard;
  const auto count = [&] {
    for (int i = 0; i < coins->Owner().ChildCount(); ++i)
      if (coins->Owner().Child(i)->name == "SFX_Beep")
        heard.insert(coins->Owner().Child(i)->InstanceId());
    return static_cast<int>(heard.size());
  };
  DuringNextFrame([&] {
    core->currenciesController.WinCurrency(2, nullptr);
    core->currenciesController.WinCurrency(0, nullptr);  // no coin, still a sound
  });
  runtime.Frame();
  EXPECT_EQ(count(), 2);
  for (int f = 0; f < 12; ++f) {
    runtime.Frame();
    count();
  }
  EXPECT_EQ(flying->ChildCount(), 0);
  EXPECT_EQ(count(), 4);
  engine::AudioSystem::SetNullDeviceDefault(false);
}

}  // namespace
