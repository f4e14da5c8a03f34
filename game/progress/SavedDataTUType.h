#pragma once

#include <string>

#include "game/progress/SavedDataTUCategory.h"
#include "toolkit/inventory/TUTypeStrId.h"

/// A kind of unit in the saved inventory, with the four kinds the game uses.
class SavedDataTUType : public Varn::LumoToolkit::Inventory::TUTypeStrId<SavedDataTUCategory> {
 public:
  SavedDataTUType() = default;
  SavedDataTUType(SavedDataTUCategory category, std::string id)
      : TUTypeStrId(category, std::move(id)) {}

  /// Coins.
  static const SavedDataTUType CURRENCY;
  /// The best score.
  static const SavedDataTUType BEST_SCORE_DEFAULT;
  /// Unused by the game.
  static const SavedDataTUType NO_AD;
  /// 0-based index of the level to play next.
  static const SavedDataTUType LEVEL_IDX;
};
