/*
 * Registers the unit and its list with no fields of their own beside their inventory base
 * templates.
 */
#include "game/progress/SavedDataTU.h"

#include "engine/assets/TypeRegistry.h"
#include "game/progress/SavedDataTUList.h"

ENGINE_FIELDS(SavedDataTU, Varn::LumoToolkit::Inventory::TransactionUnit<SavedDataTUType>) {}

ENGINE_FIELDS(SavedDataTUList, Varn::LumoToolkit::Inventory::TransactionUnitList<SavedDataTU>) {}
