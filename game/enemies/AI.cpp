#include "game/enemies/AI.h"

#include "engine/assets/TypeRegistry.h"
#include "engine/core/Transform.h"
#include "game/flow/CoreDef.h"
#include "game/level/Section.h"
#include "game/player/Player.h"

void AI::StartSection(Section* newSection, Player* player) {
  section = newSection;
  currentPlayer = player;
  canMove = true;
  Setup();
}

void AI::Setup() {
  needRagdoll = true;
  fly = false;
  timeDisable = RequireCoreDef().targetDef.maxTimeBeforeForceDisableAI;
}

ENGINE_FIELDS(AI, CoreBehaviour) {
  constexpr auto runtime = engine::FieldFlags::Runtime;
  t.Field("layerLeftLeg", &AI::layerLeftLeg);
  t.Field("layerRightLeg", &AI::layerRightLeg);
  t.Field("layerLeftArm", &AI::layerLeftArm);
  t.Field("layerRightArm", &AI::layerRightArm);
  t.Field("wLeftLeg", &AI::wLeftLeg, runtime);
  t.Field("wRightLeg", &AI::wRightLeg, runtime);
  t.Field("wLeftArm", &AI::wLeftArm, runtime);
  t.Field("wRightArm", &AI::wRightArm, runtime);
  t.Field("wHead", &AI::wHead, runtime);
  t.Field("wTopBody", &AI::wTopBody, runtime);
  t.Field("wBottomBody", &AI::wBottomBody, runtime);
  t.Field("needRagdoll", &AI::needRagdoll, runtime);
  t.Field("needFlyAway", &AI::needFlyAway, runtime);
  t.Field("target", &AI::target, runtime);
  t.Field("section", &AI::section, runtime);
  t.Field("currentPlayer", &AI::currentPlayer, runtime);
  t.Field("lowGravity", &AI::lowGravity, runtime);
  t.Field("timeDisable", &AI::timeDisable, runtime);
  t.Field("isActive", &AI::active, runtime);
  t.Field("Dead", &AI::dead, runtime);
  t.Field("CanMove", &AI::canMove, runtime);
  t.Field("isFly", &AI::fly, runtime);
  t.Field("needDisable", &AI::disable, runtime);
}
