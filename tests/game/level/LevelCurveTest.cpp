// The shipped level definitions grow harder: past the hand-tuned first levels no level draws
// easier sections than the one before it, and every difficulty a level draws has sections.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <set>

#include "engine/assets/AssetDatabase.h"
#include "engine/assets/Problem.h"
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "game/flow/CoreDef.h"
#include "game/flow/DifficultyPoolElem.h"
#include "game/flow/LevelDef.h"
#include "game/level/Section.h"

namespace {

// The mean difficulty a level's main pool draws, by weight; 0 for a level without one.
double MeanDifficulty(const LevelDef& level) {
  double sum = 0.0, weights = 0.0;
  for (const DifficultyPoolElem& entry : level.randomDiffPool) {
    sum += static_cast<double>(entry.element) * entry.weight;
    weights += entry.weight;
  }
  return weights > 0.0 ? sum / weights : 0.0;
}

TEST(LevelCurve, ShippedLevelsNeverEaseAndDrawOnlyDifficultiesThatHaveSections) {
  engine::LogCapture quiet(true);
  engine::Runtime runtime;
  engine::AssetDatabase db(PUFFBALL_SOURCE_ASSETS);
  const CoreDef* def = db.Load<CoreDef>("tuning/Core.asset.json");
  ASSERT_NE(def, nullptr) << engine::FormatProblems(db.Problems());

  std::set<int> withSections;
  int hardest = 0;
  for (const auto& section : def->sections) {
    withSections.insert(section->difficulty);
    hardest = std::max(hardest, section->difficulty);
  }
  constexpr std::int64_t kHandTuned = 3, kLast = 30;
  for (std::int64_t index = 0; index < kLast; ++index) {
    const LevelDef& level = def->GetLevel(index);
    for (const DifficultyPoolElem& entry : level.randomDiffPool)
      EXPECT_TRUE(entry.weight <= 0 || withSections.count(entry.element))
          << "level " << index + 1 << " draws difficulty " << entry.element
          << ", which no section has";
    if (index <= kHandTuned) continue;
    const LevelDef& before = def->GetLevel(index - 1);
    EXPECT_GE(MeanDifficulty(level), MeanDifficulty(before))
        << "level " << index + 1 << " draws easier sections than level " << index;
    EXPECT_GE(level.sectionCount, before.sectionCount) << "level " << index + 1 << " is shorter";
  }
  // The hardest sections are played before the definitions run out.
  bool drawn = false;
  for (const DifficultyPoolElem& entry : def->GetLevel(kLast - 1).randomDiffPool)
    drawn = drawn || (entry.element == hardest && entry.weight > 0);
  EXPECT_TRUE(drawn) << "level " << kLast << " never draws difficulty " << hardest;
}

}  // namespace
