#include "game/player/InputController.h"

#include <gtest/gtest.h>

#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/input/Input.h"
#include "engine/input/ScriptedInputSource.h"
#include "engine/platform/Screen.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/Rect.h"
#include "game/player/FPSHoldInputsHandler.h"
#include "game/player/Player.h"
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
    finger = &runtime.System<engine::Input>().EmplaceSource<engine::ScriptedInputSource>();
    handler = core->CurrentPlayer()->inputsHandler.Get();
  }

  bool DownValid() { return FieldOf<bool>(*controller, "downValid"); }

  InputController* controller = nullptr;
  engine::ScriptedInputSource* finger = nullptr;
  FPSHoldInputsHandler* handler = nullptr;
};

TEST_F(InputControllerTest, ATouchThatBeginsOnAButtonIsIgnoredWhole) {
  engine::Screen::Scope screen;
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

TEST_F(InputControllerTest, ACancelledTouchSendsNoLiftAndTheNextTouchAnchorsAgain) {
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
  EXPECT_TRUE(DownValid());
  EXPECT_TRUE(handler->IsDown());  // nothing said the finger was lifted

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

}  // namespace
