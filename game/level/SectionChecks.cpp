// Content checks of section templates, run by `puffball --validate`: a section's first and last
// waypoints are its start and end, so it cannot be laid out or walked without them; and in a
// section whose rig waits for its enemies every enemy must be able to set off.

#include <algorithm>
#include <optional>

#include <fmt/format.h>

#include "engine/assets/AssetDatabase.h"
#include "engine/assets/ContentChecks.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "game/flow/CoreDef.h"
#include "game/level/EnemySpawn.h"
#include "game/level/Section.h"

namespace {

// Metres inside maxTargetDistance an enemy of a waiting section must stand from the waypoint the
// rig waits on: the rig stops up to 0.1 m short of it and may still hop on arriving, and a
// standing enemy can be nudged by a body or a floating part before the rig is there.
constexpr float kReachMargin = 1.5f;

bool Uses(const CoreDef& def, const Section& section) {
  const auto is = [&section](const engine::Ref<Section>& ref) { return ref.TryGet() == &section; };
  if (is(def.initialSection) || is(def.finalSection) ||
      std::any_of(def.sections.begin(), def.sections.end(), is))
    return true;
  return std::any_of(def.levels.begin(), def.levels.end(), [&is](const LevelDef& level) {
    return std::any_of(level.forcedSections.begin(), level.forcedSections.end(), is);
  });
}

// The least distance from which enemies set off, over the tunings that play `section` and let
// enemies walk at all (one without a set-off distance keeps every enemy standing by design).
std::optional<float> SetOffDistance(const Section& section, const engine::AssetDatabase& db) {
  std::optional<float> least;
  for (const auto& location : db.Locations())
    if (const auto* def = dynamic_cast<const CoreDef*>(location.object.TryGet())) {
      const float setOff = def->targetDef.maxTargetDistance;
      if (setOff > 0.0f && Uses(*def, section)) least = std::min(least.value_or(setOff), setOff);
    }
  return least;
}

// The rig of a waiting section stands on its first waypoint until every enemy of the section is
// down, and an enemy walks only from nearer than maxTargetDistance: one placed beyond it would
// stand for ever, and the rig with it.
void CheckEnemiesInReach(const Section& section, engine::CheckReport& report) {
  if (!section.waitForNextWaypointExplicit) return;
  const engine::Transform* wait = section.playerWaypoints.front().TryGet();
  const std::optional<float> setOff = SetOffDistance(section, report.Database());
  if (!wait || !setOff) return;
  const float reach = *setOff - kReachMargin;
  for (const EnemySpawn* spawn : section.Owner().FindAllDown<EnemySpawn>()) {
    const float distance = glm::distance(spawn->GetTransform().Position(), wait->Position());
    if (distance > reach)
      report.Add("", fmt::format("section {}: enemy {} stands {:.2f} m from waypoint {}, where "
                                 "the rig waits for it; enemies set off from nearer than {} m "
                                 "(maxTargetDistance), so it must stand within {} m",
                                 section.Owner().name, spawn->Owner().name, distance,
                                 wait->Owner().name, *setOff, reach));
  }
}

void CheckSection(const Section& section, engine::CheckReport& report) {
  if (section.playerWaypoints.empty()) {
    report.Add("/playerWaypoints", "a section needs at least one waypoint (its start and end)");
    return;
  }
  for (std::size_t i = 0; i < section.playerWaypoints.size(); ++i)
    if (!section.playerWaypoints[i])
      report.Add(fmt::format("/playerWaypoints/{}", i), "a section's waypoint must be set");
  CheckEnemiesInReach(section, report);
}

const bool kSectionChecked = engine::ContentChecks::Add<Section>(CheckSection);

}  // namespace
