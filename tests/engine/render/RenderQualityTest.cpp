/*
 * Checks how a quality tier is picked from a device's kind and core count, and how it then reacts
 * to measured frame times. Frames are fed in as plain milliseconds, so no rendering or clock is
 * involved.
 */
#include "engine/render/RenderQuality.h"

#include <gtest/gtest.h>

namespace {

using engine::RenderQuality;

// Without touch the core count does not matter; with touch, a count of 0 lands on the lowest tier.
TEST(RenderQualityTest, ADeviceStartsOnTheTierOfItsClass) {
  struct Case {
    bool touch;
    int cores;
    std::string_view tier;
  } const cases[] = {{false, 2, "high"},  {false, 0, "high"}, {true, 8, "high"},
                     {true, 4, "medium"}, {true, 2, "low"},   {true, 0, "low"}};
  for (const Case& c : cases) {
    RenderQuality quality;
    quality.Start(RenderQuality::StartTier({c.touch, c.cores}));
    EXPECT_EQ(quality.Current().name, c.tier) << c.touch << " " << c.cores;
  }
}

// One frame in four takes 40 ms and the rest 12 ms, which keeps the median at 12.
TEST(RenderQualityTest, StepsDownOnlyWhenTheMedianFrameStaysOverBudget) {
  RenderQuality quality;
  quality.adaptive = true;
  // Mostly quick frames with a few slow ones: the median is within budget.
  for (int i = 0; i < RenderQuality::kWindow * 3; ++i)
    EXPECT_FALSE(quality.Observe(i % 4 == 0 ? 40.0 : 12.0));
  // Loading hitches are not counted at all.
  for (int i = 0; i < RenderQuality::kWindow * 2; ++i)
    EXPECT_FALSE(quality.Observe(RenderQuality::kHitchMs + 1));
  EXPECT_EQ(quality.TierIndex(), 0u);
  int steps = 0;
  for (int i = 0; i < RenderQuality::kWindow * 5; ++i) steps += quality.Observe(30.0);
  EXPECT_EQ(steps, 2);  // high to medium to low, and no lower
  EXPECT_EQ(quality.Current().name, "low");
}

TEST(RenderQualityTest, AFixedTierIgnoresSlowFrames) {
  RenderQuality quality;
  quality.Start(1);
  for (int i = 0; i < RenderQuality::kWindow * 3; ++i) EXPECT_FALSE(quality.Observe(100.0));
  EXPECT_EQ(quality.Current().name, "medium");
  // An index past the last tier selects the lowest one.
  quality.Start(99);
  EXPECT_EQ(quality.Current().name, "low");
}

}  // namespace
