/*
 * Checks the two generators behind Random: the shared one and a separate one for looks, both
 * restarted by a single Seed call. The fixture puts both back after each test, because the tests
 * reseed state that outlives them. Sequences are compared by drawing the same calls in the same
 * order from the same seed.
 */
#include "engine/math/Random.h"

#include <gtest/gtest.h>

#include <cfloat>
#include <cmath>
#include <vector>

namespace {

using engine::Random;

// Leaves the shared generator as the test found it.
class RandomTest : public ::testing::Test {
 protected:
  // The members copy both generators before the test body runs, and the destructor writes them
  // back even when an ASSERT ends the body early.
  ~RandomTest() override {
    Random::Generator() = saved;
    Random::Looks() = savedLooks;
  }
  engine::Pcg32 saved = Random::Generator();
  engine::Pcg32 savedLooks = Random::Looks();
};

// Reseeds, then takes 24 values in a fixed order of float, int and unit draws. Any comparison with
// this list must make the same calls in the same order.
std::vector<float> Draws(std::uint64_t seed) {
  Random::Seed(seed);
  std::vector<float> out;
  for (int i = 0; i < 8; ++i) {
    out.push_back(Random::Range(-3.0f, 3.0f));
    out.push_back(static_cast<float>(Random::Range(0, 100)));
    out.push_back(Random::Value());
  }
  return out;
}

TEST_F(RandomTest, SameSeedSameSequence) {
  EXPECT_EQ(Draws(42), Draws(42));
  EXPECT_NE(Draws(42), Draws(43));
}

TEST_F(RandomTest, DrawsForLooksLeaveTheSharedSequenceAloneAndRestartWithTheSeed) {
  const std::vector<float> plain = Draws(42);
  Random::Seed(42);
  std::vector<float> looks;
  std::vector<float> mixed;
  for (int i = 0; i < 8; ++i) {
    looks.push_back(Random::LooksRange(-3.0f, 3.0f));
    looks.push_back(static_cast<float>(Random::Looks().NextU32() % 100));
    mixed.push_back(Random::Range(-3.0f, 3.0f));
    mixed.push_back(static_cast<float>(Random::Range(0, 100)));
    mixed.push_back(Random::Value());
  }
  EXPECT_EQ(mixed, plain) << "a draw for looks took one from the shared sequence";

  Random::Seed(42);
  std::vector<float> again;
  for (int i = 0; i < 8; ++i) {
    again.push_back(Random::LooksRange(-3.0f, 3.0f));
    again.push_back(static_cast<float>(Random::Looks().NextU32() % 100));
  }
  EXPECT_EQ(again, looks) << "the seed restarts the looks too";
  // Only the first value is compared: both are a draw from -3 to 3 right after seeding with 42, so
  // a common sequence would make them equal.
  EXPECT_NE(std::vector<float>(looks.begin(), looks.begin() + 1),
            std::vector<float>(plain.begin(), plain.begin() + 1))
      << "the looks have a sequence of their own";
}

TEST_F(RandomTest, FloatRangeIsClosed) {
  Random::Seed(7);
  // The rows include reversed and empty ranges, and one from -FLT_MAX to FLT_MAX whose width
  // overflows to infinity in float arithmetic.
  const struct {
    float min, max;
  } ranges[] = {{0.0f, 1.0f}, {-2.5f, 4.0f}, {5.0f, 1.0f},
                {2.5f, 2.5f}, {0.1f, 1e8f},  {-FLT_MAX, FLT_MAX}};
  for (const auto& r : ranges) {
    const float lo = std::fmin(r.min, r.max), hi = std::fmax(r.min, r.max);
    for (int i = 0; i < 2000; ++i) {
      for (const float v : {Random::Range(r.min, r.max), Random::LooksRange(r.min, r.max)})
        ASSERT_TRUE(std::isfinite(v) && v >= lo && v <= hi)
            << v << " in " << r.min << ", " << r.max;
    }
  }
  for (int i = 0; i < 2000; ++i) {
    const float v = Random::Value();
    ASSERT_TRUE(v >= 0.0f && v <= 1.0f) << v;
  }
}

TEST_F(RandomTest, IntRangeExcludesMaxAndCoversTheRest) {
  Random::Seed(3);
  bool seen[4] = {};
  for (int i = 0; i < 400; ++i) {
    const int v = Random::Range(-2, 2);
    ASSERT_TRUE(v >= -2 && v < 2) << v;
    // Shifts -2..1 onto slots 0..3.
    seen[v + 2] = true;
  }
  EXPECT_TRUE(seen[0] && seen[1] && seen[2] && seen[3]);
  EXPECT_EQ(Random::Range(5, 5), 5);
  EXPECT_EQ(Random::Range(5, 1), 5);
}

}  // namespace
