#pragma once

#include <cstdint>
#include <span>
#include <vector>

#include "engine/core/Object.h"
#include "engine/math/Pcg32.h"

class CoreDef;
class Section;
struct LevelDef;

/// Decides which section templates make up a level: the initial section, a middle part that is
/// forced or drawn by weighted difficulty without repeats, and the final section. Stateless;
/// the same generator state and inputs give the same level.
class LevelGenerator {
 public:
  using SectionList = std::vector<engine::Ref<Section>>;

  LevelGenerator() = delete;

  /// The level's templates in play order (shared references to the asset's templates). A
  /// non-empty `forceLevel` is the middle part; `previousSections` are avoided while other
  /// templates of a drawn difficulty remain. Empty spans mean none.
  static SectionList GenerateLevel(const CoreDef& def, std::int64_t levelIdx, engine::Pcg32& random,
                                   std::span<const engine::Ref<Section>> forceLevel,
                                   std::span<const engine::Ref<Section>> previousSections);

 private:
  static SectionList GetLevelSectionList(const CoreDef& def, std::int64_t levelIdx,
                                         engine::Pcg32& random,
                                         std::span<const engine::Ref<Section>> sectionsToAvoid);
  static engine::Ref<Section> DrawSection(const LevelDef& level, const CoreDef& coreDef, int index,
                                          std::int64_t levelIdx, SectionList& currentSectionsPool,
                                          engine::Pcg32& random);
};
