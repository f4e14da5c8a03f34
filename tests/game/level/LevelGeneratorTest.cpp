/*
 * Checks how LevelGenerator turns a level definition into a list of section templates: where the
 * initial and final sections go, which pool each position draws its difficulty from, and what
 * happens when a difficulty runs out or does not exist. Each test fills the fixture's CoreDef with
 * templates, sets the level through UseLevel and then calls Generate. Several compare the random
 * generator's state before and after, because the number of draws taken is part of the expected
 * behaviour, not only the sections returned.
 */
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneObject.h"
#include "game/flow/CoreDef.h"
#include "game/level/LevelGenerator.h"
#include "game/level/Section.h"
#include "toolkit/utils/RandomPoolUtils.h"

namespace {

using SectionList = LevelGenerator::SectionList;

// Each pair is a difficulty followed by its weight, so {{1, 2}, {2, 3}} draws difficulty 1 two
// times in five.
std::vector<DifficultyPoolElem> Pool(std::initializer_list<std::pair<int, int>> entries) {
  std::vector<DifficultyPoolElem> pool;
  for (auto [element, weight] : entries) {
    DifficultyPoolElem e;
    e.element = element;
    e.weight = weight;
    pool.push_back(e);
  }
  return pool;
}

// Section templates live in a dormant scene, as the asset database holds them.
class LevelGeneratorTest : public testing::Test {
 protected:
  // The template belongs to the fixture's scene, so the returned reference holds for the whole
  // test. It is not added to def; the caller decides whether it becomes the initial, final, forced
  // or a drawable section.
  engine::Ref<Section> Template(const std::string& name, int difficulty) {
    auto* section = engine::SceneObject::CreateIn(templates, name)->Add<Section>();
    section->difficulty = difficulty;
    return section;
  }

  // Replaces all the definitions with this one, so any index given to Generate resolves to it.
  // Changes to def.levels[0], such as forced sections, have to come after this call.
  void UseLevel(int sectionCount, std::vector<DifficultyPoolElem> pool,
                std::vector<DifficultyPoolElem> alt = {}) {
    LevelDef level;
    level.levelCount = 1;
    level.sectionCount = sectionCount;
    level.randomDiffPool = std::move(pool);
    level.randomDiffPoolAlt = std::move(alt);
    def.levels = {level};
  }

  // Draws from the fixture's own generator, so a second call goes on from where the first left it
  // and may give another level.
  SectionList Generate(std::int64_t levelIdx = 0, const SectionList& forced = {},
                       const SectionList& previous = {}) {
    return LevelGenerator::GenerateLevel(def, levelIdx, random, forced, previous);
  }

  static std::vector<std::string> Names(const SectionList& list) {
    std::vector<std::string> names;
    for (const auto& s : list) names.push_back(s->Owner().name);
    return names;
  }
  static std::vector<int> Difficulties(const SectionList& list) {
    std::vector<int> diffs;
    for (const auto& s : list) diffs.push_back(s->difficulty);
    return diffs;
  }

  engine::LogCapture quiet{true};
  engine::Scene templates;
  CoreDef def;
  // A fixed seed keeps each test repeatable; a copy of this object serves as a snapshot of its
  // state.
  engine::Pcg32 random{42};
};

TEST_F(LevelGeneratorTest, SectionCountCountsTheInitialAndFinalSections) {
  def.initialSection = Template("Initial", 0);
  def.finalSection = Template("Final", 0);
  for (int i = 0; i < 4; ++i) def.sections.push_back(Template("S" + std::to_string(i), 1));
  UseLevel(5, Pool({{1, 1}}));
  const SectionList level = Generate();
  ASSERT_EQ(level.size(), 5u);
  EXPECT_EQ(level.front(), def.initialSection);
  EXPECT_EQ(level.back(), def.finalSection);
  EXPECT_EQ(Difficulties(level), (std::vector<int>{0, 1, 1, 1, 0}));
  const std::vector<std::string> names = Names(level);
  // Three different names in the middle show that a template is not drawn twice while its
  // difficulty has others left.
  EXPECT_EQ(std::set<std::string>(names.begin() + 1, names.end() - 1).size(), 3u);
}

TEST_F(LevelGeneratorTest, WithoutInitialAndFinalEveryPositionIsDrawn) {
  for (int i = 0; i < 3; ++i) def.sections.push_back(Template("S" + std::to_string(i), 1));
  UseLevel(3, Pool({{1, 1}}));
  EXPECT_EQ(Generate().size(), 3u);
}

// The count includes the initial and final sections, so a count of 1 leaves nothing to draw, yet
// both are still placed and the list has two entries.
TEST_F(LevelGeneratorTest, ASingleSectionLevelIsInitialPlusFinalWithoutADraw) {
  def.initialSection = Template("Initial", 0);
  def.finalSection = Template("Final", 0);
  def.sections.push_back(Template("S", 1));
  UseLevel(1, Pool({{1, 1}}));
  const engine::Pcg32 before = random;
  EXPECT_EQ(Names(Generate()), (std::vector<std::string>{"Initial", "Final"}));
  // Equal states mean that not one random number was taken.
  EXPECT_EQ(random, before);
}

TEST_F(LevelGeneratorTest, TheAlternatePoolServesOddPositions) {
  def.initialSection = Template("Initial", 0);
  def.finalSection = Template("Final", 0);
  for (int i = 0; i < 3; ++i) {
    def.sections.push_back(Template("A" + std::to_string(i), 1));
    def.sections.push_back(Template("B" + std::to_string(i), 2));
  }
  UseLevel(5, Pool({{1, 1}}), Pool({{2, 1}}));
  // The initial section is position 0, so positions 1 and 3 draw difficulty 2 from the alternate
  // pool and position 2 draws 1 from the main pool.
  EXPECT_EQ(Difficulties(Generate()), (std::vector<int>{0, 2, 1, 2, 0}));

  // With no alternate pool the odd positions fall back to the main one.
  UseLevel(5, Pool({{1, 1}}));
  EXPECT_EQ(Difficulties(Generate()), (std::vector<int>{0, 1, 1, 1, 0}));

  // Without an initial section the positions start at 0, which is even.
  def.initialSection = nullptr;
  UseLevel(4, Pool({{1, 1}}), Pool({{2, 1}}));
  // Positions 0 to 2 are drawn and the final section takes the last place, giving 1, 2, 1 and then
  // its own 0.
  EXPECT_EQ(Difficulties(Generate()), (std::vector<int>{1, 2, 1, 0}));
}

TEST_F(LevelGeneratorTest, ForcedSectionsAreTheMiddlePartWithoutADraw) {
  def.initialSection = Template("Initial", 0);
  def.finalSection = Template("Final", 0);
  def.sections.push_back(Template("S", 1));
  // The count of 6 does not matter here: the two forced sections give a level of four.
  UseLevel(6, Pool({{1, 1}}));
  def.levels[0].forcedSections = {Template("A", 3), Template("B", 3)};
  const engine::Pcg32 before = random;
  EXPECT_EQ(Names(Generate()), (std::vector<std::string>{"Initial", "A", "B", "Final"}));
  EXPECT_EQ(random, before);

  // The caller's forced list wins over the level's own and over draws.
  const SectionList debug = {Template("Debug", 9)};
  EXPECT_EQ(Names(Generate(0, debug)), (std::vector<std::string>{"Initial", "Debug", "Final"}));
  EXPECT_EQ(random, before);
}

TEST_F(LevelGeneratorTest, AnExhaustedDifficultyIsRefilledFromTheAsset) {
  def.sections = {Template("X", 1), Template("Y", 1), Template("Z", 2)};
  UseLevel(3, Pool({{1, 1}}));
  engine::LogCapture log(true);
  const std::vector<std::string> names = Names(Generate());
  ASSERT_EQ(names.size(), 3u);
  // The first two draws use up both templates of difficulty 1 in either order, so they are
  // compared as a set. The third finds none left and may repeat either one, but never takes Z,
  // whose difficulty was not asked for.
  EXPECT_EQ(std::set<std::string>(names.begin(), names.begin() + 2),
            (std::set<std::string>{"X", "Y"}));
  EXPECT_TRUE(names[2] == "X" || names[2] == "Y");
  // Logged once, by the third draw alone; running out is routine and so gives no warning.
  EXPECT_EQ(log.Count(engine::LogLevel::Info, "No more section with diff 1"), 1);
  EXPECT_EQ(log.CountLevel(engine::LogLevel::Warning), 0);
}

TEST_F(LevelGeneratorTest, AMissingDifficultyWarnsAndDrawsAnyTemplate) {
  def.sections = {Template("X", 1), Template("Y", 2)};
  LevelDef early;
  // Twelve levels cover indices 0 to 11, so index 12 is the first to reach the late definition and
  // its difficulty 7.
  early.levelCount = 12;
  early.sectionCount = 1;
  early.randomDiffPool = Pool({{1, 1}});
  LevelDef late = early;
  late.randomDiffPool = Pool({{7, 1}});
  def.levels = {early, late};
  engine::LogCapture log(true);
  const SectionList level = Generate(12);
  ASSERT_EQ(level.size(), 1u);
  EXPECT_TRUE(level[0] == def.sections[0] || level[0] == def.sections[1]);
  const auto& records = log.Records();
  // Order matters: the difficulty is first reported as used up, and only when the refill finds
  // nothing either does the warning follow.
  ASSERT_EQ(records.size(), 2u);
  EXPECT_EQ(records[0].level, engine::LogLevel::Info);
  EXPECT_EQ(records[0].text, "No more section with diff 7");
  EXPECT_EQ(records[1].level, engine::LogLevel::Warning);
  EXPECT_EQ(records[1].text,
            "No section with difficulty 7 found, referenced in level 12. Will use random other "
            "difficulty");
}

TEST_F(LevelGeneratorTest, AnEmptyDifficultyPoolDrawsDifficultyZero) {
  def.sections = {Template("Zero", 0), Template("One", 1)};
  UseLevel(1, {});
  // The template of difficulty 1 is there to show that an empty pool means difficulty 0, not any
  // template.
  EXPECT_EQ(Names(Generate()), (std::vector<std::string>{"Zero"}));
}

TEST_F(LevelGeneratorTest, PreviousSectionsAreAvoidedUntilTheirDifficultyRunsOut) {
  def.sections = {Template("X", 1), Template("Y", 1), Template("Z", 1)};
  UseLevel(2, Pool({{1, 1}}));
  const SectionList previous = {def.sections[0], def.sections[1]};
  engine::LogCapture log(true);
  const std::vector<std::string> names = Names(Generate(0, {}, previous));
  ASSERT_EQ(names.size(), 2u);
  // X and Y are held back as previous sections, which leaves Z as the only candidate for the first
  // position.
  EXPECT_EQ(names[0], "Z");
  // Z used up, the refill brings the avoided ones back.
  EXPECT_TRUE(names[1] == "X" || names[1] == "Y" || names[1] == "Z");
  EXPECT_TRUE(log.Has(engine::LogLevel::Info, "No more section with diff 1"));
}

TEST_F(LevelGeneratorTest, EachPositionTakesOneDrawPerChoiceMade) {
  // One template per difficulty: the candidate pick takes no draw.
  def.sections = {Template("One", 1), Template("Two", 2), Template("Three", 3)};
  UseLevel(3, Pool({{1, 1}, {2, 1}, {3, 1}}));
  // The copy replays only the three pool draws. Ending in the same state shows that picking among
  // candidates took no number, even if a difficulty came up twice and was refilled, since a lone
  // candidate needs no choice.
  engine::Pcg32 reference = random;
  (void)Generate();
  for (int i = 0; i < 3; ++i)
    (void)Varn::LumoToolkit::RandomPoolUtils::DrawElementFromPool(reference,
                                                                  def.levels[0].randomDiffPool);
  EXPECT_EQ(random, reference);
}

TEST_F(LevelGeneratorTest, TheSameSeedGivesTheSameLevel) {
  for (int i = 0; i < 8; ++i) def.sections.push_back(Template("S" + std::to_string(i), 1 + i % 3));
  UseLevel(7, Pool({{1, 2}, {2, 3}, {3, 1}}), Pool({{3, 1}, {1, 1}}));
  // The templates have difficulties 1, 2, 3, 1, 2, 3, 1, 2, so these are the only two of
  // difficulty 3, and the first draw of a 3 has to go through the refill as well.
  const SectionList previous = {def.sections[2], def.sections[5]};
  std::vector<std::vector<std::string>> runs;
  for (std::uint64_t seed : {7u, 7u, 8u}) {
    random = engine::Pcg32(seed);
    runs.push_back(Names(Generate(3, {}, previous)));
  }
  EXPECT_EQ(runs[0], runs[1]);
  EXPECT_EQ(runs[0].size(), 7u);
}

}  // namespace
