/*
 * Keeps a running coin total and announces each win to listeners. Multiplying is itself a win of
 * the missing difference, so listeners of onWinCurrencies receive the extra coins through the
 * usual path.
 */
#include "game/progress/CoreCurrenciesController.h"

#include <cstdint>

namespace {
// Coin counts wrap like 32-bit integers instead of overflowing into undefined behaviour.
int WrapInt(std::int64_t value) {
  return static_cast<int>(static_cast<std::uint32_t>(value));
}
}  // namespace

void CoreCurrenciesController::Reset() {
  currenciesWon = 0;
  currenciesMultiplied = false;
}

void CoreCurrenciesController::WinCurrency(int count, engine::Transform* from) {
  currenciesWon = WrapInt(static_cast<std::int64_t>(currenciesWon) + count);
  onWinCurrencies.Invoke(count, from);
}

void CoreCurrenciesController::MultiplyCurrencies(engine::Transform* from) {
  if (currenciesMultiplied) return;
  // With 10 coins won and a multiplier of 3, extra is 2 × 10 = 20 and the total becomes 30.
  const int extra =
      WrapInt((static_cast<std::int64_t>(def.currencyMultiplier) - 1) * currenciesWon);
  WinCurrency(extra, from);
  currenciesMultiplied = true;
  onMultiplyCurrencies.Invoke();
}
