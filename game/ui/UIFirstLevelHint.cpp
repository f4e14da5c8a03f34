/*
 * Decides each frame whether the first-level hint is up. Hits are summed over the current player's
 * weapons and compared with the sum taken when play began, so hits from before that moment do not
 * count: starting at 5, the hint goes away at 6.
 */
#include "game/ui/UIFirstLevelHint.h"

#include "engine/assets/TypeRegistry.h"

#include "engine/core/SceneObject.h"
#include "game/flow/CoreController.h"
#include "game/player/Player.h"
#include "game/player/Weapon.h"

int UIFirstLevelHint::TargetHits() const {
  const Player* rig = core ? core->CurrentPlayer() : nullptr;
  if (!rig) return 0;
  int hits = 0;
  for (const engine::Ref<Weapon>& weapon : rig->weapons)
    if (const Weapon* w = weapon.TryGet()) hits += w->TargetHitCount();
  return hits;
}

void UIFirstLevelHint::Show(bool shown) {
  if (shown == showing) return;
  showing = shown;
  if (engine::SceneObject* content = hint.TryGet()) content->SetActive(shown);
}

void UIFirstLevelHint::OnEnabled() {
  wasPlaying = false;
  // Claims the hint is showing so that Show(false) passes its early return and really deactivates
  // the content, however it was authored.
  showing = true;
  Show(false);
}

void UIFirstLevelHint::OnFrame() {
  CoreController* game = core.TryGet();
  if (!game) {
    Show(false);
    return;
  }
  const GameStateType* state = game->GameStateMachine.CurrentState();
  // Section endings and transitions count as play, so moving between sections does not start a new
  // attempt.
  const bool playing = state == &game->GS_STARTED || state == &game->GS_SECTION_ENDING ||
                       state == &game->GS_SECTION_TRANSTION;
  // Each attempt at the level starts the welcome afresh, counting hits from there.
  if (playing && !wasPlaying) {
    hitsAtStart = TargetHits();
    landed = false;
  }
  wasPlaying = playing;
  // Stays set until the next attempt, so the hint cannot return midway through one.
  if (playing && TargetHits() > hitsAtStart) landed = true;
  Show(playing && !landed && game->CurrentLevelIdx() == levelIndex);
}

ENGINE_FIELDS(UIFirstLevelHint, engine::Component) {
  t.Field("core", &UIFirstLevelHint::core);
  t.Field("hint", &UIFirstLevelHint::hint);
  t.Field("levelIndex", &UIFirstLevelHint::levelIndex);
}
