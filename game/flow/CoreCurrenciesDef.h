#pragma once

/// Run-currency tuning.
struct CoreCurrenciesDef {
  /// Factor applied to a run's winnings when they are multiplied.
  int currencyMultiplier = 0;
};
