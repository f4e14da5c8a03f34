/*
 * Gives a placed section its measurements and its links to spawn markers, and offers a way to
 * restart the game on one section. Setup reads world positions, so it must run after the section
 * is moved into place and again after any later move. Start and End rely on the waypoint order.
 */
#include "game/level/Section.h"

#include <limits>

#include "engine/assets/TypeRegistry.h"
#include "engine/core/Runtime.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "game/flow/AppController.h"
#include "game/flow/CoreController.h"
#include "game/level/EnemySpawn.h"

engine::Transform& Section::Start() const {
  return *playerWaypoints.at(0).Get();
}

engine::Transform& Section::End() const {
  // Without waypoints the unsigned index wraps to a huge value, which at() rejects by throwing.
  return *playerWaypoints.at(playerWaypoints.size() - 1).Get();
}

void Section::Setup(const CoreDef& def) {
  (void)def;
  // Starts at the largest float so that the first waypoint replaces it; without waypoints that
  // value remains.
  lowestPointY = std::numeric_limits<float>::max();
  for (const auto& waypoint : playerWaypoints) {
    const float y = waypoint->Position().y;
    if (y < lowestPointY) lowestPointY = y;
  }
  for (EnemySpawn* spawn : Owner().FindAllDown<EnemySpawn>())
    if (spawn->ActiveAndEnabled()) spawn->SetSection(this);
}

void Section::OnComplete() {
  if (toActivateOnComplete) toActivateOnComplete->SetActive(true);
}

void Section::Test() {
  TestSection(this);
}

void Section::TestSection(Section* b) {
  engine::Runtime* runtime = engine::Runtime::Current();
  AppController* app = runtime ? runtime->GetScene().FindFirst<AppController>() : nullptr;
  if (!app) return;
  // Replaces the whole forced list, so testing another section drops the previous one.
  app->coreGame->debugForcedLevel = {engine::Ref<Section>(b)};
  app->needRestart = true;
}

ENGINE_FIELDS(Section, engine::Component) {
  t.Field("difficulty", &Section::difficulty);
  t.Field("loopWaypoints", &Section::loopWaypoints);
  t.Field("waitForNextWaypointExplicit", &Section::waitForNextWaypointExplicit);
  t.Field("doubleAimRadiusSphere", &Section::doubleAimRadiusSphere);
  t.Field("playerWaypoints", &Section::playerWaypoints);
  t.Field("addDistance", &Section::addDistance);
  t.Field("toActivateOnComplete", &Section::toActivateOnComplete);
  t.Field("LowestPointY", &Section::lowestPointY, engine::FieldFlags::Runtime);
  t.Method("Test", &Section::Test);
  t.Method("OnComplete", &Section::OnComplete);
}
