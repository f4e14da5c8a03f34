/*
 * Feeds the drag handler pointer positions and reads back the rotation it aims for. The turn is
 * the drag since the anchor, divided by the screen height and multiplied by sensibility, then
 * added to the rotation held at the anchor; moving up lowers the pitch and moving right raises the
 * yaw. The anchor is set when the finger goes down and again when aiming is switched on.
 */
#include <gtest/gtest.h>

#include "engine/core/Runtime.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/platform/Screen.h"
#include "game/player/FPSHoldInputsHandler.h"

namespace {

using engine::Vec3;

bool Near(Vec3 a, Vec3 b) {
  return glm::length(a - b) < 1e-3f;
}

class FPSHoldInputsHandlerTest : public testing::Test {
 protected:
  FPSHoldInputsHandlerTest() {
    engine::Screen::SetSize(1080, 1920);
    auto* rig = engine::SceneObject::Create("Rig");
    rig->GetTransform().SetEuler({10, 20, 0});
    handler = rig->Add<FPSHoldInputsHandler>();
  }
  engine::Runtime runtime;
  FPSHoldInputsHandler* handler = nullptr;
};

TEST_F(FPSHoldInputsHandlerTest, DragTurnsByTheScreenHeight) {
  EXPECT_EQ(handler->sensibility, 30.0f);
  handler->InputDown({100, 200, 0});
  EXPECT_TRUE(handler->IsDown());
  // Both axes divide by the height of 1920: 960 px right gives 960 / 1920 * 30 = 15 degrees of
  // yaw, and 192 px up gives 3 of pitch.
  handler->InputMove({1060, 392, 0});
  EXPECT_TRUE(Near(handler->TargetRotation(), Vec3(10 - 3, 20 + 15, 0)));
  handler->InputMove({100, 200, 0});
  EXPECT_TRUE(Near(handler->TargetRotation(), Vec3(10, 20, 0)));
  // No clamping: a long drag goes past vertical.
  handler->InputMove({100, 200 + 1920 * 4, 0});
  EXPECT_TRUE(Near(handler->TargetRotation(), Vec3(10 - 120, 20, 0)));
  handler->InputUp();
  EXPECT_FALSE(handler->IsDown());
  EXPECT_TRUE(Near(handler->TargetRotation(), Vec3(-110, 20, 0)));
}

TEST_F(FPSHoldInputsHandlerTest, SwitchingOnMidDragReanchorsAtTheCurrentAim) {
  EXPECT_FALSE(handler->IsActive());
  handler->InputDown({0, 0, 0});
  handler->InputMove({0, 192, 0});
  // The rig has meanwhile turned some other way.
  handler->GetTransform().SetEuler({0, 90, 0});
  handler->SetActive(true);
  EXPECT_TRUE(handler->IsActive());
  EXPECT_TRUE(Near(handler->TargetRotation(), Vec3(0, 90, 0)));
  // Only the 96 px since the switch count, 96 / 1920 * 30 = 1.5; the 192 px dragged up before it
  // add no pitch.
  handler->InputMove({96, 192, 0});
  EXPECT_TRUE(Near(handler->TargetRotation(), Vec3(0, 91.5f, 0)));
}

TEST_F(FPSHoldInputsHandlerTest, SetActiveTakesTheCurrentRotationAndACancelEndsTheHold) {
  handler->SetActive(false);
  EXPECT_TRUE(Near(handler->TargetRotation(), Vec3(10, 20, 0)));
  handler->InputDown({0, 0, 0});
  handler->InputMove({96, 0, 0});
  handler->InputCancel();
  EXPECT_FALSE(handler->IsDown());
  EXPECT_TRUE(Near(handler->TargetRotation(), Vec3(10, 21.5f, 0)));
}

}  // namespace
