// Content checks of the tuning asset, run by `puffball --validate`: faults that would otherwise
// only show as an out-of-range failure in the middle of a warm-up, and radii and speeds that
// make no sense in play.

#include <algorithm>
#include <string>

#include <fmt/format.h>

#include "engine/assets/ContentChecks.h"
#include "game/flow/CoreDef.h"
#include "game/level/Section.h"

namespace {

// How many templates a level built from `level` holds, the initial and final sections included.
int TemplateCount(const CoreDef& def, const LevelDef& level) {
  const int first = def.initialSection ? 1 : 0;
  const int end = def.finalSection ? level.sectionCount - 1 : level.sectionCount;
  const int middle = !level.forcedSections.empty() ? static_cast<int>(level.forcedSections.size())
                                                   : std::max(0, end - first);
  return first + middle + (def.finalSection ? 1 : 0);
}

bool DrawsSections(const CoreDef& def, const LevelDef& level) {
  const int first = def.initialSection ? 1 : 0;
  const int end = def.finalSection ? level.sectionCount - 1 : level.sectionCount;
  return level.forcedSections.empty() && end > first;
}

// Radii and speeds below zero: a sphere cast or safe zone of negative size, parts that inflate
// by shrinking, a rig or enemies that walk backwards.
void CheckSizesAndSpeeds(const CoreDef& def, engine::CheckReport& report) {
  struct Value {
    const char* pointer;
    float value;
    const char* what;
  };
  const Value values[] = {
      {"/player/playerNearZoneRadius", def.player.playerNearZoneRadius, "radius"},
      {"/player/playerMoveSpeed", def.player.playerMoveSpeed, "speed"},
      {"/player/moveRotationSpeed", def.player.moveRotationSpeed, "speed"},
      {"/weaponDef/bulletCastRadius", def.weaponDef.bulletCastRadius, "radius"},
      {"/targetDef/speedScaleUp", def.targetDef.speedScaleUp, "speed"},
      {"/targetDef/speedScaleUpCube", def.targetDef.speedScaleUpCube, "speed"},
      {"/targetDef/speedScaleDown", def.targetDef.speedScaleDown, "speed"},
      {"/targetDef/speedScaleDownCube", def.targetDef.speedScaleDownCube, "speed"},
      {"/targetDef/walkSpeed", def.targetDef.walkSpeed, "speed"},
      {"/targetDef/walkSpeedLowGravity", def.targetDef.walkSpeedLowGravity, "speed"},
  };
  for (const Value& v : values)
    if (v.value < 0.0f)
      report.Add(v.pointer, fmt::format("{} is negative: a {} is 0 or more", v.value, v.what));
}

void CheckCoreDef(const CoreDef& def, engine::CheckReport& report) {
  CheckSizesAndSpeeds(def, report);
  if (def.levels.empty()) {
    report.Add("/levels", "a CoreDef needs at least one level definition");
    return;
  }
  for (std::size_t i = 0; i < def.levels.size(); ++i) {
    const LevelDef& level = def.levels[i];
    const std::string pointer = fmt::format("/levels/{}", i);
    if (TemplateCount(def, level) == 0)
      report.Add(pointer,
                 "this level would hold no section: give it a sectionCount, forced "
                 "sections, or set initialSection or finalSection");
    if (DrawsSections(def, level) && def.sections.empty())
      report.Add("/sections", fmt::format("level definition {} draws sections from this pool, "
                                          "which is empty",
                                          i));
  }
}

const bool kCoreDefChecked = engine::ContentChecks::Add<CoreDef>(CheckCoreDef);

}  // namespace
