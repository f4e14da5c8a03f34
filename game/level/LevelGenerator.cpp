/*
 * Builds a level as a list of section templates, without placing or copying them into the scene.
 * GenerateLevel frames a middle part with the initial and final sections; the middle comes from
 * the caller, from the level's own forced list, or from one draw per position. The draws share a
 * pool that shrinks with each pick, which is what holds back repeats. They also share the random
 * generator, so adding or reordering draws changes the levels a given seed yields.
 */
#include "game/level/LevelGenerator.h"

#include <algorithm>

#include <fmt/format.h>

#include "engine/core/Log.h"
#include "game/flow/CoreDef.h"
#include "game/level/Section.h"
#include "toolkit/utils/RandomExtensions.h"
#include "toolkit/utils/RandomPoolUtils.h"

using Varn::LumoToolkit::RandomExtensions;
using Varn::LumoToolkit::RandomPoolUtils;

namespace {

bool Contains(std::span<const engine::Ref<Section>> list, const engine::Ref<Section>& section) {
  return std::find(list.begin(), list.end(), section) != list.end();
}

// A template's difficulty; an empty or destroyed entry matches no difficulty.
bool HasDifficulty(const engine::Ref<Section>& section, int diff) {
  const Section* s = section.TryGet();
  return s && s->difficulty == diff;
}

}  // namespace

LevelGenerator::SectionList LevelGenerator::GenerateLevel(
    const CoreDef& def, std::int64_t levelIdx, engine::Pcg32& random,
    std::span<const engine::Ref<Section>> forceLevel,
    std::span<const engine::Ref<Section>> previousSections) {
  SectionList result;
  if (def.initialSection) result.push_back(def.initialSection);
  if (!forceLevel.empty()) {
    result.insert(result.end(), forceLevel.begin(), forceLevel.end());
  } else {
    SectionList middle = GetLevelSectionList(def, levelIdx, random, previousSections);
    result.insert(result.end(), middle.begin(), middle.end());
  }
  if (def.finalSection) result.push_back(def.finalSection);
  return result;
}

LevelGenerator::SectionList LevelGenerator::GetLevelSectionList(
    const CoreDef& def, std::int64_t levelIdx, engine::Pcg32& random,
    std::span<const engine::Ref<Section>> sectionsToAvoid) {
  const LevelDef& level = def.GetLevel(levelIdx);
  // A level's forced list is taken whole: the section count and the sections to avoid have no
  // effect on it, and no random number is used.
  if (!level.forcedSections.empty()) return level.forcedSections;

  // A working copy, since the draws below remove entries from it.
  SectionList pool = def.sections;
  if (!sectionsToAvoid.empty())
    std::erase_if(pool,
                  [&](const engine::Ref<Section>& s) { return Contains(sectionsToAvoid, s); });

  // The section count includes the initial and final sections. With a count of 5 and both set,
  // positions 1, 2 and 3 are drawn; with a count of 1 none are, yet both end sections still
  // appear.
  const int first = def.initialSection ? 1 : 0;
  const int end = def.finalSection ? level.sectionCount - 1 : level.sectionCount;
  SectionList result;
  for (int position = first; position < end; ++position)
    result.push_back(DrawSection(level, def, position, levelIdx, pool, random));
  return result;
}

engine::Ref<Section> LevelGenerator::DrawSection(const LevelDef& level, const CoreDef& coreDef,
                                                 int index, std::int64_t levelIdx,
                                                 SectionList& currentSectionsPool,
                                                 engine::Pcg32& random) {
  // Positions count the initial section, so when there is one the first draw is at position 1,
  // which is odd and uses the alternative pool if that is filled.
  const bool useAlt = !level.randomDiffPoolAlt.empty() && index % 2 != 0;
  const auto& diffPool = useAlt ? level.randomDiffPoolAlt : level.randomDiffPool;
  const int diff = RandomPoolUtils::DrawElementFromPool(random, diffPool);

  SectionList candidates;
  for (const auto& s : currentSectionsPool)
    if (HasDifficulty(s, diff)) candidates.push_back(s);

  // The pool has run out of this difficulty, so its templates are put back, avoided ones included.
  // With three templates of a difficulty, the fourth draw refills the pool and may repeat the
  // third.
  if (candidates.empty()) {
    engine::Log::Info(fmt::format("No more section with diff {0}", diff));
    for (const auto& s : coreDef.sections)
      if (HasDifficulty(s, diff)) candidates.push_back(s);
    if (!candidates.empty()) {
      currentSectionsPool.insert(currentSectionsPool.end(), candidates.begin(), candidates.end());
    } else {
      engine::Log::Warning(fmt::format(
          "No section with difficulty {0} found, referenced in level {1}. Will use random other "
          "difficulty",
          diff, levelIdx));
      // Last resort when no template has the difficulty: choose among them all, without refilling
      // the pool.
      candidates = coreDef.sections;
    }
  }

  engine::Ref<Section> picked = RandomExtensions::ListElem(random, candidates);
  // Removes one entry only, so a template listed twice can be drawn twice. After the last resort
  // above, the pick may already be gone from the pool.
  const auto it = std::find(currentSectionsPool.begin(), currentSectionsPool.end(), picked);
  if (it != currentSectionsPool.end()) currentSectionsPool.erase(it);
  return picked;
}
