#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

#include "engine/assets/Asset.h"
#include "engine/core/Object.h"
#include "game/flow/CoreCurrenciesDef.h"
#include "game/flow/LevelDef.h"
#include "game/flow/PlayerDef.h"
#include "game/flow/TargetDef.h"
#include "game/flow/WeaponDef.h"

class Section;

/// The game's tuning asset: rig, weapon and enemy tuning, the section flow's timing, the level
/// definitions and the pool of section templates levels are drawn from. Read-only in play.
class CoreDef : public engine::Asset {
 public:
  /// Authoring folder of the section templates; nothing in play reads it.
  static constexpr std::string_view SectionDir = "templates/sections";

  PlayerDef player;
  WeaponDef weaponDef;
  TargetDef targetDef;
  /// Seconds spent ending a section before the transition starts.
  float sectionEndingDuration = 0.5f;
  /// Seconds of the transition before the next section plays.
  float sectionTransitionDuration = 1.0f;
  CoreCurrenciesDef currencies;
  /// Gap between one section's end and the next one's start, metres.
  float sectionDelta = 0.0f;
  /// Warming up the same level index again reuses its seed.
  bool replaySameLevelsAfterGameOver = true;
  /// A new level avoids the previous level's templates (except a replay, see above).
  bool removePreviousSectionsForNextGame = false;
  /// Level definitions in play order.
  std::vector<LevelDef> levels;
  /// Placed first in every level; may be empty.
  engine::Ref<Section> initialSection;
  /// Placed last in every level; may be empty.
  engine::Ref<Section> finalSection;
  /// Every template random draws choose from, by difficulty.
  std::vector<engine::Ref<Section>> sections;
  /// Show a hand at the touch point while the finger is down.
  bool showHumanHand = false;

  /// The definition covering 0-based level `index`; indices past the last definition get the
  /// last one, a negative index the first. Throws std::out_of_range when `levels` is empty.
  const LevelDef& GetLevel(std::int64_t index) const;
};
