/*
 * Keeps a 64-bit total while the event carries a 32-bit increase, so Score(), not a sum of events,
 * is the reliable total.
 */
#include "game/progress/ScoreController.h"

#include "engine/assets/TypeRegistry.h"

void ScoreController::IncScore(std::int64_t inc, engine::Transform* obj, ScoreType type) {
  score += inc;
  onScore.Invoke(static_cast<int>(inc), obj, type);
}

ENGINE_FIELDS(ScoreController, CoreBehaviour) {
  t.Field("Score", &ScoreController::score, engine::FieldFlags::Runtime);
}
