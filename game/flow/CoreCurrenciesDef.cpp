/*
 * Registers the run-currency multiplier with the type registry, without a base type.
 */
#include "game/flow/CoreCurrenciesDef.h"

#include "engine/assets/TypeRegistry.h"

ENGINE_FIELDS(CoreCurrenciesDef, void) {
  t.Field("currencyMultiplier", &CoreCurrenciesDef::currencyMultiplier);
}
