/*
 * Brings an enemy into the level by copying a template and moving the copy onto the marker's world
 * pose; the link to a section is set separately by Section::Setup, and Spawn does not read it.
 */
#include "game/level/EnemySpawn.h"

#include <stdexcept>

#include "engine/assets/Clone.h"
#include "engine/assets/TypeRegistry.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "game/enemies/AI.h"
#include "game/flow/CoreDef.h"
#include "game/level/Section.h"

AI* EnemySpawn::Spawn(const CoreDef& def) {
  const AI& original = prefab ? *prefab : *def.targetDef.dollPrefab;
  AI* enemy = engine::Clone(&original, Owner().Parent());
  // Throwing here means a returned pointer is never null.
  if (!enemy) throw std::runtime_error("could not copy '" + original.Owner().name + "'");
  const engine::Transform& marker = GetTransform();
  enemy->GetTransform().SetPositionAndRotation(marker.Position(), marker.Rotation());
  return enemy;
}

ENGINE_FIELDS(EnemySpawn, engine::Component) {
  t.Field("prefab", &EnemySpawn::prefab);
  t.Field("section", &EnemySpawn::section, engine::FieldFlags::Runtime);
}
