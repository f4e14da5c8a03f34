#pragma once

#include "engine/core/Event.h"
#include "game/flow/CoreCurrenciesDef.h"

namespace engine {
class Transform;
}

/// Counts the coins won during a level and can multiply them once between two resets. Owned by
/// the core controller.
class CoreCurrenciesController {
 public:
  /// (coins won, node they came from or null); the app controller saves them.
  engine::Event<int, engine::Transform*> onWinCurrencies;
  /// Raised after a multiplication.
  engine::Event<> onMultiplyCurrencies;

  const CoreCurrenciesDef& Def() const { return def; }
  /// Coins won since the last reset.
  int CurrenciesWon() const { return currenciesWon; }
  /// Whether the winnings were multiplied since the last reset.
  bool CurrenciesMultiplied() const { return currenciesMultiplied; }

  void Setup(const CoreCurrenciesDef& newDef) { def = newDef; }
  /// No coins won and not multiplied, without an event.
  void Reset();
  /// Adds `count` and raises onWinCurrencies with it.
  void WinCurrency(int count, engine::Transform* from);
  /// Once between resets: wins (multiplier − 1) × the coins won so far, then raises
  /// onMultiplyCurrencies. 32-bit arithmetic wraps.
  void MultiplyCurrencies(engine::Transform* from);

 private:
  CoreCurrenciesDef def;
  int currenciesWon = 0;
  bool currenciesMultiplied = false;
};
