/*
 * Registers the saved members under their names in the file; SavedDataCopy::WriteText spells the
 * same names by hand, so both must change together.
 */
#include "game/progress/SavedData.h"

#include "engine/assets/TypeRegistry.h"

ENGINE_FIELDS(SavedDataInventory, Varn::LumoToolkit::Inventory::Inventory<SavedDataTUType>) {}

ENGINE_FIELDS(SavedData, void) {
  t.Field("inventory", &SavedData::inventory);
  t.Field("vibrationEnabled", &SavedData::vibrationEnabled);
  t.Field("audioEnabled", &SavedData::audioEnabled);
}
