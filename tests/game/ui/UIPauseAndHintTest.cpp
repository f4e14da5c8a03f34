#include <gtest/gtest.h>

#include "engine/core/Clock.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/input/InputSystem.h"
#include "engine/input/ScriptedInputSource.h"
#include "game/enemies/AI.h"
#include "game/player/Weapon.h"
#include "game/ui/UIFirstLevelHint.h"
#include "game/ui/UIPause.h"
#include "tests/game/ui/ScreensWorld.h"

namespace {

using Strings = std::vector<std::string>;

// The fixture game's screens with a pause screen the in-game screen opens on the back key,
// and the first level's welcome on the in-game screen.
class UIPauseAndHintTest : public gametest::ScreensWorld {
 protected:
  void AddScreens() override {
    pause = Screen<UIPause>("Pause");
    gametest::FieldOf<bool>(*pause, "hideOnBack") = true;
    gametest::FieldOf<engine::Ref<UIPause>>(*coreGame, "pauseMenu") = pause;
    auto* holder = engine::SceneObject::Create("FirstLevelHint", &coreGame->Owner());
    hint = holder->Add<UIFirstLevelHint>();
    hint->core = core;
    hintContent = engine::SceneObject::Create("Content", holder, false);
    hint->hint = hintContent;
  }

  void LoadWithPauseAndHint() {
    Load();
    source = &runtime.System<engine::InputSystem>().EmplaceSource<engine::ScriptedInputSource>();
  }

  void PressBack() {
    source->KeyDown(engine::Key::ESCAPE);
    source->KeyUp(source->NextFrame() + 1, engine::Key::ESCAPE);
    runtime.RunFrames(2);
  }

  // Gives the rig a gun and lands one shot on the nearest part of an enemy of the section.
  void HitAnEnemy() {
    Player* rig = core->CurrentPlayer();
    ASSERT_NE(rig, nullptr);
    ASSERT_FALSE(core->CurrentSectionEnemies().empty());
    if (!gun) {
      auto* object = engine::SceneObject::Create("Gun", &rig->Owner());
      gun = object->Add<Weapon>();
      gun->shootOrigin = &engine::SceneObject::Create("Muzzle", object)->GetTransform();
      rig->weapons.emplace_back(gun);
    }
    core->def->weaponDef.maxDistRaycast = 40.0f;  // the fixture's beam is short
    const AI* enemy = core->CurrentSectionEnemies().front().TryGet();
    ASSERT_NE(enemy, nullptr);
    engine::Transform& muzzle = *gun->shootOrigin;
    muzzle.SetPosition(rig->GetTransform().Position() + engine::Vec3(0, 1.2f, 0));
    muzzle.LookAt(enemy->GetTransform().Position() + engine::Vec3(0, 1.0f, 0));
    const int before = gun->TargetHitCount();
    gun->Shoot();
    ASSERT_EQ(gun->TargetHitCount(), before + 1)
        << "the shot missed: blocked " << gun->LastShot().blocked << " at " << gun->LastShot().to.x
        << " " << gun->LastShot().to.y << " " << gun->LastShot().to.z << " enemy at "
        << enemy->GetTransform().Position().z;
  }

  UIPause* pause = nullptr;
  UIFirstLevelHint* hint = nullptr;
  engine::SceneObject* hintContent = nullptr;
  engine::ScriptedInputSource* source = nullptr;
  Weapon* gun = nullptr;
};

TEST_F(UIPauseAndHintTest, TheBackKeyInPlayPausesUnderThePauseScreenUntilBackOrHome) {
  LoadWithPauseAndHint();
  PressBack();  // on the main menu: nothing to pause
  EXPECT_FALSE(pause->Owner().ActiveSelf());
  EXPECT_EQ(Shown(), Strings{"MainMenu"});

  mainMenu->StartGame();
  runtime.Frame();
  PressBack();
  EXPECT_TRUE(pause->Owner().ActiveSelf());
  EXPECT_EQ(Shown(), Strings{"CoreGame"});  // play stays under it
  const double stopped = runtime.GetClock().Now();
  runtime.RunFrames(4);
  EXPECT_EQ(runtime.GetClock().Now(), stopped);
  EXPECT_EQ(State(), &core->GS_STARTED);

  PressBack();  // back again resumes
  EXPECT_FALSE(pause->Owner().ActiveSelf());
  runtime.Frame();
  EXPECT_GT(runtime.GetClock().Now(), stopped);

  PressBack();
  ASSERT_TRUE(pause->Owner().ActiveSelf());
  pause->Home();
  runtime.Frame();
  EXPECT_FALSE(pause->Owner().ActiveSelf());
  EXPECT_EQ(Shown(), Strings{"MainMenu"});
  EXPECT_EQ(runtime.GetClock().scale, 1.0f);
  EXPECT_EQ(State(), &core->GS_WARMUP);
}

TEST_F(UIPauseAndHintTest, TheWelcomeShowsOnTheFirstLevelUntilTheFirstHit) {
  LoadWithPauseAndHint();
  EXPECT_FALSE(hintContent->ActiveSelf());  // not behind the menu
  mainMenu->StartGame();
  runtime.Frame();
  EXPECT_TRUE(hintContent->ActiveSelf());
  runtime.Frame();
  EXPECT_TRUE(hintContent->ActiveSelf());  // a miss or no shot at all keeps it
  HitAnEnemy();
  runtime.Frame();
  EXPECT_FALSE(hintContent->ActiveSelf());
  runtime.RunFrames(2);
  EXPECT_FALSE(hintContent->ActiveSelf());

  // A new attempt at the first level welcomes again; the second level does not.
  core->CurrentPlayer()->onKilled.Invoke(nullptr);
  runtime.Frame();
  gameOver->Quit();
  mainMenu->StartGame();
  runtime.Frame();
  EXPECT_TRUE(hintContent->ActiveSelf());
  WinLevel();
  victory->Continue();
  mainMenu->StartGame();
  runtime.Frame();
  EXPECT_EQ(core->CurrentLevelIdx(), 1);
  EXPECT_FALSE(hintContent->ActiveSelf());
}

}  // namespace

TEST_F(UIPauseAndHintTest, ThePauseButtonPausesDuringPlayOnly) {
  LoadWithPauseAndHint();
  coreGame->Pause();  // on the main menu: nothing to pause
  EXPECT_FALSE(pause->Owner().ActiveSelf());

  mainMenu->StartGame();
  runtime.Frame();
  coreGame->Pause();
  runtime.Frame();
  ASSERT_TRUE(pause->Owner().ActiveSelf());
  const double stopped = runtime.GetClock().Now();
  coreGame->Pause();  // a second tap keeps it paused
  runtime.RunFrames(3);
  EXPECT_TRUE(pause->Owner().ActiveSelf());
  EXPECT_EQ(runtime.GetClock().Now(), stopped);
  pause->Resume();
  runtime.Frame();
  EXPECT_FALSE(pause->Owner().ActiveSelf());
  EXPECT_GT(runtime.GetClock().Now(), stopped);
}
