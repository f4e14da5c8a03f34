#include "engine/assets/FloatText.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <random>

// The same text as std::to_chars, whichever library the build has: the desktop's uses it, the
// browser's makes it from fmt's digits.
TEST(FloatText, ShortestTextIsTheStandardForm) {
  struct FloatCase {
    float value;
    const char* text;
  };
  const FloatCase floats[] = {
      {0.0f, "0"},
      {-0.0f, "-0"},
      {0.1f, "0.1"},
      {-2.25f, "-2.25"},
      {1e-7f, "1e-07"},
      {3.4e38f, "3.4e+38"},
      {123456.79f, "123456.79"},
      {16777216.0f, "16777216"},
      // A whole number whose shortest digits are fewer than its exact ones: fixed, exact.
      {90282311680.0f, "90282311680"},
      {1e10f, "1e+10"},
  };
  for (const FloatCase& c : floats) EXPECT_EQ(engine::ShortestText(c.value), c.text) << c.text;
  struct DoubleCase {
    double value;
    const char* text;
  };
  const DoubleCase doubles[] = {
      {0.1, "0.1"},         {1e16, "1e+16"},   {1e21, "1e+21"}, {5e-324, "5e-324"},
      {123.456, "123.456"}, {-1e-5, "-1e-05"}, {100.0, "100"},
  };
  for (const DoubleCase& c : doubles) EXPECT_EQ(engine::ShortestText(c.value), c.text) << c.text;

  // Random bit patterns: every finite float reads back bit for bit.
  std::mt19937 rng(24);
  for (int i = 0; i < 100000; ++i) {
    const std::uint32_t bits = rng();
    float f;
    std::memcpy(&f, &bits, sizeof f);
    if (!std::isfinite(f)) continue;
    float back = 0.0f;
    ASSERT_TRUE(engine::ParseFloat(engine::ShortestText(f), back)) << engine::ShortestText(f);
    ASSERT_EQ(std::memcmp(&back, &f, sizeof f), 0) << engine::ShortestText(f);
  }
}

// Whole decimal numbers only, as std::from_chars reads them; a refused text leaves the value.
TEST(FloatText, ParseFloatTakesOnlyAWholeDecimalNumber) {
  struct Case {
    const char* text;
    bool read;
    double value;
  };
  const Case cases[] = {
      {"1.5", true, 1.5}, {"-0.25", true, -0.25}, {"1e3", true, 1000.0}, {".5", true, 0.5},
      {"", false, 0},     {"-", false, 0},        {"+1", false, 0},      {" 1", false, 0},
      {"1 ", false, 0},   {"1.5x", false, 0},     {"0x10", false, 0},    {"1e999", false, 0},
      {"abc", false, 0},
  };
  for (const Case& c : cases) {
    double value = 42.0;
    EXPECT_EQ(engine::ParseFloat(c.text, value), c.read) << '"' << c.text << '"';
    EXPECT_EQ(value, c.read ? c.value : 42.0) << '"' << c.text << '"';
  }
  float size = 7.0f;
  EXPECT_TRUE(engine::ParseFloat("40", size));
  EXPECT_EQ(size, 40.0f);
  EXPECT_FALSE(engine::ParseFloat("1e40", size)) << "beyond a float's range";
  EXPECT_EQ(size, 40.0f);
}
