// Content checks of section templates, run by `puffball --validate`: a section's first and last
// waypoints are its start and end, so it cannot be laid out or walked without them.

#include <fmt/format.h>

#include "engine/assets/ContentChecks.h"
#include "game/level/Section.h"

namespace {

void CheckSection(const Section& section, engine::CheckReport& report) {
  if (section.playerWaypoints.empty()) {
    report.Add("/playerWaypoints", "a section needs at least one waypoint (its start and end)");
    return;
  }
  for (std::size_t i = 0; i < section.playerWaypoints.size(); ++i)
    if (!section.playerWaypoints[i])
      report.Add(fmt::format("/playerWaypoints/{}", i), "a section's waypoint must be set");
}

const bool kSectionChecked = engine::ContentChecks::Add<Section>(CheckSection);

}  // namespace
