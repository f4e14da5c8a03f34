#pragma once

#include "game/progress/SavedDataTU.h"
#include "toolkit/inventory/TransactionUnitList.h"

/// A list of saved-inventory units (rewards or costs).
class SavedDataTUList : public Varn::LumoToolkit::Inventory::TransactionUnitList<SavedDataTU> {};
