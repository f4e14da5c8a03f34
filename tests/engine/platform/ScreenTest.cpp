/*
 * Checks the screen state that a run without a window reports: its default size and orientation,
 * and the rule that changes made while a Services object lives are undone when it goes.
 */
#include "engine/platform/Screen.h"

#include <gtest/gtest.h>

#include "engine/core/Services.h"

namespace {

using engine::Screen;

TEST(Screen, HeadlessDefaultsAndScopedChanges) {
  EXPECT_EQ(Screen::Width(), 1080);
  EXPECT_EQ(Screen::Height(), 1920);
  EXPECT_EQ(Screen::Orientation(), engine::ScreenOrientation::PORTRAIT);
  {
    engine::Services session;
    // Sizes are clamped to at least one pixel on each axis, so 0 and -5 both read back as 1.
    Screen::SetSize(0, -5);  // a zero-sized screen would divide by zero downstream
    EXPECT_EQ(Screen::Width(), 1);
    EXPECT_EQ(Screen::Height(), 1);
    Screen::SetSize(1920, 1080);
    Screen::SetOrientation(engine::ScreenOrientation::AUTO_ROTATION);
    Screen::SetAutorotateToPortrait(false);
    Screen::SetAutorotateToPortraitUpsideDown(false);
    Screen::SetAutorotateToLandscapeLeft(true);
    Screen::SetAutorotateToLandscapeRight(false);
    EXPECT_EQ(Screen::Width(), 1920);
    EXPECT_FALSE(Screen::AutorotateToPortrait());
    EXPECT_FALSE(Screen::AutorotateToPortraitUpsideDown());
    EXPECT_TRUE(Screen::AutorotateToLandscapeLeft());
    EXPECT_FALSE(Screen::AutorotateToLandscapeRight());
  }
  // The inner scope has closed and the session is destroyed, so the values from before it show
  // again, the four autorotate flags included.
  EXPECT_EQ(Screen::Width(), 1080);
  EXPECT_EQ(Screen::Orientation(), engine::ScreenOrientation::PORTRAIT);
  EXPECT_TRUE(Screen::AutorotateToPortrait() && Screen::AutorotateToPortraitUpsideDown() &&
              Screen::AutorotateToLandscapeLeft() && Screen::AutorotateToLandscapeRight());
}

}  // namespace
