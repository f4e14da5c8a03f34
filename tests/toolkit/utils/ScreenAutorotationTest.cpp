/*
 * Checks that a gain of focus copies the device's auto-rotation setting into the four autorotate
 * flags of Screen, and that a loss of focus does not. The test changes the simulated setting,
 * sends focus events through the runtime and reads the flags back.
 */
#include "toolkit/utils/ScreenAutorotation.h"

#include <gtest/gtest.h>

#include "engine/core/Runtime.h"
#include "engine/core/SceneObject.h"
#include "engine/platform/NativeBridge.h"
#include "engine/platform/Screen.h"

namespace toolkit_tests {
namespace {

using engine::Screen;

bool AllAllowed(bool value) {
  return Screen::AutorotateToPortrait() == value &&
         Screen::AutorotateToPortraitUpsideDown() == value &&
         Screen::AutorotateToLandscapeLeft() == value &&
         Screen::AutorotateToLandscapeRight() == value;
}

TEST(ScreenAutorotation, FollowsTheDeviceSettingEachTimeTheGameGainsFocus) {
  engine::Runtime runtime;
  engine::SceneObject::Create("Screen")->Add<Varn::LumoToolkit::ScreenAutorotation>();
  const int handles = engine::NativeBridge::LiveHandles();

  engine::NativeBridge::Settings().autoRotation = false;
  runtime.SendAppFocused(true);
  EXPECT_TRUE(AllAllowed(false));
  EXPECT_EQ(Screen::Orientation(), engine::ScreenOrientation::AUTO_ROTATION);

  engine::NativeBridge::Settings().autoRotation = true;  // switched on while away
  runtime.SendAppFocused(false);
  // The setting is already true here, yet the flags keep the value read at the last focus gain.
  EXPECT_TRUE(AllAllowed(false));
  runtime.SendAppFocused(true);
  EXPECT_TRUE(AllAllowed(true));
  // Equal counts mean that neither focus gain left a bridge handle open.
  EXPECT_EQ(engine::NativeBridge::LiveHandles(), handles);
}

}  // namespace
}  // namespace toolkit_tests
