#pragma once

#include "game/progress/SavedDataInventory.h"

/// Everything the game remembers between runs, stored as one JSON file.
class SavedData {
 public:
  SavedDataInventory inventory;
  bool vibrationEnabled = true;
  bool audioEnabled = true;
};
