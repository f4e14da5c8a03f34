#include "engine/device/Inspector.h"

#include <SDL.h>

#include <gtest/gtest.h>

#include "engine/core/Log.h"
#include "tests/engine/device/RenderFixture.h"

namespace {

using render_test::RenderFixture;

SDL_Event Key(SDL_Scancode code) {
  SDL_Event e{};
  e.type = SDL_KEYDOWN;
  e.key.keysym.scancode = code;
  return e;
}

TEST_F(RenderFixture, F1ShowsTheInspectorOverThePicture) {
  AddCamera(engine::Vec3(0), engine::Vec3(0, 0, 1));
  engine::Inspector inspector(*runtime_, *window_, *renderer_);
  Render();
  const auto plain = pixels_;
  EXPECT_TRUE(inspector.Handle(Key(SDL_SCANCODE_F1)));
  ASSERT_TRUE(inspector.visible);
  Render();
  EXPECT_NE(pixels_, plain);
  // Its window sits at the top-left corner, dark over the light sky.
  EXPECT_LT(At(20, 40).Sum(), plain[0] + plain[1] + plain[2] - 100);
}

TEST_F(RenderFixture, PauseHoldsTheGameClockAndAStepMovesItOneFrame) {
  engine::Inspector inspector(*runtime_, *window_, *renderer_);
  const auto frameNowAfterFrame = [&] {
    inspector.BeforeFrame();
    runtime_->Frame();
    return runtime_->GetClock().FrameNow();
  };
  const double running = frameNowAfterFrame();
  EXPECT_GT(running, 0.0);
  inspector.SetPaused(true);
  EXPECT_DOUBLE_EQ(frameNowAfterFrame(), running);
  inspector.StepOneFrame();
  const double stepped = frameNowAfterFrame();
  EXPECT_NEAR(stepped, running + 1.0 / 60.0, 1e-9);
  EXPECT_DOUBLE_EQ(frameNowAfterFrame(), stepped);
  inspector.SetPaused(false);
  EXPECT_GT(frameNowAfterFrame(), stepped);

  // The game's own pause (its pause screen) holds under a running inspector, and a step.
  runtime_->GetClock().scale = 0.0f;
  const double held = frameNowAfterFrame();
  EXPECT_DOUBLE_EQ(frameNowAfterFrame(), held);
  inspector.StepOneFrame();
  EXPECT_DOUBLE_EQ(frameNowAfterFrame(), held);
  EXPECT_EQ(runtime_->GetClock().scale, 0.0f);
  runtime_->GetClock().scale = 1.0f;
}

// Its log panel holds the lines of every level written since it was made, and draws them.
TEST_F(RenderFixture, TheLogPanelKeepsTheRecentLog) {
  AddCamera(engine::Vec3(0), engine::Vec3(0, 0, 1));
  engine::Inspector inspector(*runtime_, *window_, *renderer_);
  engine::LogCapture quiet(true);
  engine::Log::Debug("a debug line");
  engine::Log::Warning("a warning");
  ASSERT_EQ(inspector.RecentLog().Size(), 2u);
  EXPECT_EQ(inspector.RecentLog().At(0).text, "a debug line");
  EXPECT_EQ(inspector.RecentLog().At(1).level, engine::LogLevel::Warning);
  EXPECT_TRUE(inspector.Handle(Key(SDL_SCANCODE_F1)));
  Render();
}

}  // namespace
