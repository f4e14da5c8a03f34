/*
 * Pairs a kind with a count, built either from a category and id or from a ready kind.
 */
#pragma once

#include <string>

#include "game/progress/SavedDataTUType.h"
#include "toolkit/inventory/TransactionUnit.h"

/// A counted unit of the saved inventory.
class SavedDataTU : public Varn::LumoToolkit::Inventory::TransactionUnit<SavedDataTUType> {
 public:
  SavedDataTU() = default;
  // The id is taken by value and moved along, so a caller's temporary string is not copied here.
  SavedDataTU(SavedDataTUCategory cat, std::string id, int count)
      : TransactionUnit(SavedDataTUType(cat, std::move(id)), count) {}
  SavedDataTU(SavedDataTUType type, int count) : TransactionUnit(std::move(type), count) {}
};
