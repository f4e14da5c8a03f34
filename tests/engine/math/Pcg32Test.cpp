/*
 * Pins the generator's raw output to known values, then checks that a saved state carries on the
 * same sequence and that bounded draws stay inside their ranges. Each test builds its own
 * generator from a fixed seed, so a failure repeats exactly.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <limits>

#include "engine/math/Pcg32.h"

namespace {

// The generator's published reference sequence for seed 42, stream 54: any change to seeding or
// output breaks every recorded run.
TEST(Pcg32, MatchesTheReferenceSequence) {
  engine::Pcg32 rng(42, 54);
  const std::uint32_t expected[] = {0xa15c02b7, 0x7b47f409, 0xba1d3330,
                                    0x83d2f293, 0xbfa4784b, 0xcbed606e};
  for (std::uint32_t e : expected) EXPECT_EQ(rng.NextU32(), e);
}

TEST(Pcg32, SavedStateResumesTheSequence) {
  engine::Pcg32 rng(7);
  for (int i = 0; i < 5; ++i) rng.NextU32();
  engine::Pcg32 copy = engine::Pcg32::FromState(rng.SaveState());
  EXPECT_EQ(copy, rng);
  for (int i = 0; i < 100; ++i) EXPECT_EQ(copy.NextU32(), rng.NextU32());
}

TEST(Pcg32, RangesHoldTheirBounds) {
  engine::Pcg32 rng(1234);
  constexpr std::int32_t kMin = std::numeric_limits<std::int32_t>::min();
  constexpr std::int32_t kMax = std::numeric_limits<std::int32_t>::max();
  bool sawLow = false;
  bool sawHigh = false;
  // The upper bound is excluded, so the largest draw from (-3, 3) is 2, the value sawHigh waits
  // for.
  for (int i = 0; i < 20000; ++i) {
    const std::int32_t small = rng.Next(-3, 3);
    ASSERT_GE(small, -3);
    ASSERT_LT(small, 3);
    sawLow |= small == -3;
    sawHigh |= small == 2;
    // This span is 2^32 - 1, which overflows a signed max - min.
    const std::int32_t wide = rng.Next(kMin, kMax);
    ASSERT_LT(wide, kMax);
    ASSERT_GE(rng.Next(), 0);
    const double d = rng.NextDouble();
    ASSERT_GE(d, 0.0);
    ASSERT_LT(d, 1.0);
    const float f = rng.NextUnitClosed();
    ASSERT_GE(f, 0.0f);
    ASSERT_LE(f, 1.0f);
  }
  EXPECT_TRUE(sawLow && sawHigh);
  // An empty or reversed range gives back its minimum, and a bound of zero gives 0.
  EXPECT_EQ(rng.Next(5, 5), 5);
  EXPECT_EQ(rng.Next(5, 1), 5);
  EXPECT_EQ(rng.NextBelow(0), 0u);
}

}  // namespace
