/*
 * Checks how winnings add up and how multiplying them pays the difference as one more win, once
 * until the next reset. A Recorder listens to the controller's two events, so the tests can
 * compare the running total with what was announced.
 */
#include <gtest/gtest.h>

#include <limits>
#include <vector>

#include "game/progress/CoreCurrenciesController.h"

namespace {

struct Recorder {
  std::vector<int> wins;
  int multiplies = 0;
  // The listeners hold this recorder's address, so it must stay in place for as long as the
  // controller raises events.
  void Attach(CoreCurrenciesController& c) {
    c.onWinCurrencies.Add([this](int count, engine::Transform*) { wins.push_back(count); });
    c.onMultiplyCurrencies.Add([this] { ++multiplies; });
  }
};

TEST(CoreCurrenciesController, MultiplyWinsTheExtraOnceBetweenResets) {
  CoreCurrenciesController c;
  c.Setup(CoreCurrenciesDef{3});
  Recorder r;
  r.Attach(c);
  c.WinCurrency(5, nullptr);
  // The extra is 5 * (3 - 1) = 10, announced as a win of its own, and the total becomes 15.
  c.MultiplyCurrencies(nullptr);
  EXPECT_EQ(c.CurrenciesWon(), 15);
  EXPECT_TRUE(c.CurrenciesMultiplied());
  EXPECT_EQ(r.wins, (std::vector<int>{5, 10}));
  EXPECT_EQ(r.multiplies, 1);

  c.MultiplyCurrencies(nullptr);
  EXPECT_EQ(c.CurrenciesWon(), 15);
  EXPECT_EQ(r.multiplies, 1);

  // Clears the total and the multiplied flag but keeps the listeners: the second multiply is still
  // counted.
  c.Reset();
  EXPECT_EQ(c.CurrenciesWon(), 0);
  EXPECT_FALSE(c.CurrenciesMultiplied());
  c.WinCurrency(2, nullptr);
  c.MultiplyCurrencies(nullptr);
  EXPECT_EQ(c.CurrenciesWon(), 6);
  EXPECT_EQ(r.multiplies, 2);
}

struct MultiplierCase {
  int multiplier;
  int won;
  int extra;
};

class MultiplierTable : public testing::TestWithParam<MultiplierCase> {};

// In the last row the extra is 2 * 0x40000000 = 0x80000000, which wraps to the lowest 32-bit int.
TEST_P(MultiplierTable, ExtraIsMultiplierMinusOneTimesTheWinnings) {
  const MultiplierCase& m = GetParam();
  CoreCurrenciesController c;
  c.Setup(CoreCurrenciesDef{m.multiplier});
  Recorder r;
  c.WinCurrency(m.won, nullptr);
  // Attached after the first win, so that only the extra is recorded.
  r.Attach(c);
  c.MultiplyCurrencies(nullptr);
  EXPECT_EQ(r.wins, (std::vector<int>{m.extra}));
  EXPECT_EQ(r.multiplies, 1);
}

// A multiplier of 1 still raises the win, with 0; 0 takes the winnings back; 32-bit products
// wrap instead of overflowing.
INSTANTIATE_TEST_SUITE_P(
    CoreCurrenciesController, MultiplierTable,
    testing::Values(MultiplierCase{1, 7, 0}, MultiplierCase{0, 7, -7}, MultiplierCase{3, 0, 0},
                    MultiplierCase{3, 0x40000000, std::numeric_limits<int>::min()}));

TEST(CoreCurrenciesController, WinWithoutListenersOnlyCounts) {
  CoreCurrenciesController c;
  c.Setup(CoreCurrenciesDef{2});
  c.WinCurrency(4, nullptr);
  c.WinCurrency(-1, nullptr);
  EXPECT_EQ(c.CurrenciesWon(), 3);
  EXPECT_EQ(c.Def().currencyMultiplier, 2);
}

}  // namespace
