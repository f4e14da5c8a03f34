#pragma once

#include <vector>

#include "engine/core/Object.h"
#include "game/flow/DifficultyPoolElem.h"

class Section;

/// One level definition, covering `levelCount` consecutive level indices.
struct LevelDef {
  /// Consecutive level indices this definition covers.
  int levelCount = 0;
  /// Sections of the level, the initial and final sections included.
  int sectionCount = 0;
  /// Weighted difficulties of the drawn sections.
  std::vector<DifficultyPoolElem> randomDiffPool;
  /// When not empty, the difficulties of every odd section position.
  std::vector<DifficultyPoolElem> randomDiffPoolAlt;
  /// When not empty, the level's middle part in this order; nothing is drawn.
  std::vector<engine::Ref<Section>> forcedSections;
};
