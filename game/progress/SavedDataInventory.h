#pragma once

#include "game/progress/SavedDataTUType.h"
#include "toolkit/inventory/Inventory.h"

/// The saved counts: coins, best score, level index.
class SavedDataInventory : public Varn::LumoToolkit::Inventory::Inventory<SavedDataTUType> {};
