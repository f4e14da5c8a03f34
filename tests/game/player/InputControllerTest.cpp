#include "game/player/InputController.h"

#include <gtest/gtest.h>

#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/input/InputSystem.h"
#include "engine/input/ScriptedInputSource.h"
#include "engine/platform/Screen.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/Rect.h"
#include "game/enemies/AI.h"
#include "game/player/FPSHoldInputsHandler.h"
#include "game/player/KillZone.h"
#include "game/player/Player.h"
#include "game/player/Weapon.h"
#include "tests/game/GameTestWorld.h"

namespace {

using engine::Vec2;
using gametest::FieldOf;

// The fixture game warmed up, with an input controller reading a scripted finger.
class InputControllerTest : public gametest::GameWorld {
 protected:
  InputControllerTest() {
    core->Warmup(0);
    auto* object = engine::SceneObject::Create("Input", runtime.GetScene().FindRoot("Game"));
    controller = object->Add<InputController>();
    controller->core = core;
    finger = &runtime.System<engine::InputSystem>().EmplaceSource<engine::ScriptedInputSource>();
    handler = core->CurrentPlayer()->inputsHandler.Get();
  }

  bool DownValid() { return FieldOf<bool>(*controller, "downValid"); }

  InputController* controller = nullptr;
  engine::ScriptedInputSource* finger = nullptr;
  FPSHoldInputsHandler* handler = nullptr;
};

TEST_F(InputControllerTest, ATouchThatBeginsOnAButtonIsIgnoredWhole) {
  engine::Screen::SetSize(1080, 1920);
  auto* canvas = engine::SceneObject::Create("Canvas", runtime.GetScene().FindRoot("Game"));
  canvas->Add<engine::ui::Canvas>();
  auto* button = engine::SceneObject::Create("Pause", canvas);
  auto* rect = button->Add<engine::ui::Rect>();
  rect->SetAnchors(engine::Vec2(0.5f), engine::Vec2(0.5f));
  rect->SetSizeBeyondAnchors(engine::Vec2(200));
  button->Add<engine::ui::Image>();
  button->Add<engine::ui::Button>();
  def->player.playerMoveSpeed = 0.0f;
  core->Go();
  finger->Press(Vec2(540, 960));
  runtime.Frame();
  finger->MoveTo(Vec2(900, 1500));
  runtime.Frame();
  EXPECT_FALSE(handler->IsDown());
  EXPECT_FALSE(DownValid());
  finger->Release();
  runtime.Frame();
  // The next touch, off the button, is play's.
  finger->Press(Vec2(100, 100));
  runtime.Frame();
  EXPECT_TRUE(handler->IsDown());
}

TEST_F(InputControllerTest, TouchesBeforePlayAreTrackedButReachNoOne) {
  finger->Press(Vec2(100, 100));
  runtime.Frame();
  EXPECT_TRUE(DownValid());
  EXPECT_FALSE(handler->IsDown());
  finger->Release();
  runtime.Frame();
  EXPECT_FALSE(DownValid());
}

TEST_F(InputControllerTest, ACancelledTouchEndsTheHoldAndTheNextTouchAnchorsAgain) {
  def->player.playerMoveSpeed = 0.0f;  // the rig stays in its first section
  core->Go();
  finger->Press(Vec2(100, 100));
  runtime.Frame();
  ASSERT_TRUE(handler->IsDown());
  finger->MoveTo(Vec2(100, 292));  // 192 px up on a 1920 px screen at 45 degrees
  runtime.Frame();
  EXPECT_NEAR(handler->TargetRotation().x, -4.5f, 1e-3f);

  finger->Cancel();
  runtime.RunFrames(2);
  EXPECT_FALSE(DownValid());
  EXPECT_FALSE(handler->IsDown());
  EXPECT_NEAR(handler->TargetRotation().x, -4.5f, 1e-3f);  // the aim stays where it was

  // The next touch starts a new drag from where it goes down.
  finger->Press(Vec2(500, 500));
  runtime.Frame();
  finger->MoveTo(Vec2(500, 500));
  runtime.Frame();
  EXPECT_NEAR(handler->TargetRotation().x, 355.5f, 1e-3f);  // the aim it went down with
  finger->Release();
  runtime.Frame();
  EXPECT_FALSE(handler->IsDown());
  EXPECT_FALSE(DownValid());
}

// A finger that went down in play and lifts (or is taken away) while no state listens must
// still stop the beam: otherwise the weapons fire on into the next section.
TEST_F(InputControllerTest, TheHoldEndsWhateverTheStateTheFingerLeavesIn) {
  enum class Where { SECTION_ENDING, SECTION_TRANSITION, WON, GAME_OVER };
  enum class How { LIFT, CANCEL, FOCUS_LOSS };
  const auto state = [&] { return core->GameStateMachine.CurrentState(); };
  const auto reachEnd = [&] { core->CurrentPlayer()->OnReachEnd.Invoke(); };
  def->player.playerMoveSpeed = 0.0f;  // sections end only when the test says so

  for (Where where :
       {Where::SECTION_ENDING, Where::SECTION_TRANSITION, Where::WON, Where::GAME_OVER}) {
    for (How how : {How::LIFT, How::CANCEL, How::FOCUS_LOSS}) {
      SCOPED_TRACE(testing::Message()
                   << "state " << static_cast<int>(where) << ", end " << static_cast<int>(how));
      core->Warmup(0);
      Player* rig = core->CurrentPlayer();
      handler = rig->inputsHandler.Get();
      // A gun on the rig shows what the player sees: the beam firing or not.
      auto* gun = engine::SceneObject::Create("Gun", &rig->Owner());
      Weapon* weapon = gun->Add<Weapon>();
      weapon->shootOrigin = &gun->GetTransform();
      rig->weapons.emplace_back(weapon);
      core->Go();
      finger->Press(Vec2(300, 300));
      runtime.RunFrames(2);
      ASSERT_TRUE(handler->IsDown());

      switch (where) {
        case Where::SECTION_ENDING:
          reachEnd();
          break;
        case Where::SECTION_TRANSITION:
          reachEnd();
          runtime.RunUntil([&] { return state() == &core->GS_SECTION_TRANSTION; }, 20);
          break;
        case Where::WON:
          runtime.RunUntil(
              [&] {
                if (state() == &core->GS_STARTED) reachEnd();
                return state() == &core->GS_WON;
              },
              100);
          break;
        case Where::GAME_OVER:
          rig->Owner().FindDown<KillZone>()->onKill.Invoke(core->AllEnemies().front().Get());
          break;
      }
      runtime.Frame();
      ASSERT_EQ(core->GetCurrentInputsListener(), nullptr);
      ASSERT_TRUE(handler->IsDown());
      ASSERT_TRUE(weapon->IsShooting());

      switch (how) {
        case How::LIFT:
          finger->Release();
          break;
        case How::CANCEL:
          finger->Cancel();
          break;
        case How::FOCUS_LOSS:
          runtime.SendAppFocused(false);
          break;
      }
      runtime.RunFrames(2);
      EXPECT_FALSE(DownValid());
      EXPECT_FALSE(handler->IsDown());
      EXPECT_FALSE(weapon->IsShooting());

      // A focus loss leaves the scripted finger down: lift it before the next case.
      finger->Release();
      runtime.RunFrames(2);
    }
  }
}

}  // namespace
