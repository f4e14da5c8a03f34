#include "game/flow/DifficultyPoolElem.h"

#include "engine/assets/TypeRegistry.h"

ENGINE_FIELDS(DifficultyPoolElem, void) {
  t.Field("element", &DifficultyPoolElem::element);
  t.Field("weight", &DifficultyPoolElem::weight);
}
