/*
 * Defines the shared kinds, each a category with an empty id. They are built during static
 * initialisation, so static initialisers in other source files must not rely on them.
 */
#include "game/progress/SavedDataTUType.h"

#include "engine/assets/TypeRegistry.h"

const SavedDataTUType SavedDataTUType::CURRENCY{SavedDataTUCategory::CURRENCY, ""};
const SavedDataTUType SavedDataTUType::BEST_SCORE_DEFAULT{SavedDataTUCategory::BEST_SCORE_DEFAULT,
                                                          ""};
const SavedDataTUType SavedDataTUType::NO_AD{SavedDataTUCategory::NO_AD, ""};
// Stored under the category PLAYER_LEVEL, so its integer in the file is 11.
const SavedDataTUType SavedDataTUType::LEVEL_IDX{SavedDataTUCategory::PLAYER_LEVEL, ""};

ENGINE_FIELDS(SavedDataTUType, Varn::LumoToolkit::Inventory::TUTypeStrId<SavedDataTUCategory>) {}
