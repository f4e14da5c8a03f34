// Threats in view: every enemy of every shipped section is fully on screen for at least 2.5 s of
// its walk before it can reach the rig's kill volume when nobody fires (its warning time), at
// every portrait aspect the game is played at; and level 1 gives a newcomer time.
//
// The sections are played headless on the shipped game, nobody touching the screen, so the
// rig, its clear-way test, the enemies' walk and the camera are the game's own. Each section is
// played once with all its enemies (the idle rig) and once for each enemy alone (the others gone
// from the start, so the rig walks on as far as the clear-way test lets it: what a player who
// shoots the others at once meets). A section is entered as play enters it: after a lead-in
// section walked to its end, so the rig comes in through the section transition; the initial
// section starts its level instead.

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <map>
#include <string>
#include <vector>

#include <fmt/format.h>

#include "engine/anim/SkinnedMesh.h"
#include "engine/assets/AssetDatabase.h"
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/math/Random.h"
#include "engine/physics/ProjectSettings.h"
#include "engine/platform/App.h"
#include "engine/render/Camera.h"
#include "game/enemies/AI.h"
#include "game/flow/CoreController.h"
#include "game/flow/CoreDef.h"
#include "game/flow/DifficultyPoolElem.h"
#include "game/flow/LevelDef.h"
#include "game/level/EnemySpawn.h"
#include "game/level/Section.h"
#include "game/player/KillZone.h"
#include "game/player/Player.h"
#include "tests/engine/platform/TempFolder.h"
#include "toolkit/utils/CameraUtils.h"

namespace {

using Varn::LumoToolkit::CameraUtils;

constexpr double kWarning = 2.5;  // seconds
// Long enough for the slowest enemy of a section to walk its whole way.
constexpr double kLongestWalk = 60.0;

struct ScreenSize {
  int width, height;
};
// 9:16, 9:19.5, 9:20 and 9:21 portrait phones, and a 3:4 tablet.
constexpr std::array<ScreenSize, 5> kScreens = {
    {{540, 960}, {540, 1170}, {540, 1200}, {540, 1260}, {600, 800}}};

// One enemy of the section under test, as its walk went.
struct Walk {
  std::string spawn;        // the marker it came from
  double reachedAt = -1.0;  // seconds after its section started; below 0: it never did
  std::array<double, kScreens.size()> seen{};  // seconds wholly on screen before that
  std::array<bool, kScreens.size()> inViewAtStart{};
};

class ThreatsInView : public testing::Test {
 protected:
  ThreatsInView() : db(PUFFBALL_SOURCE_ASSETS) {
    engine::App::SetDataFolder(data.Path());
    engine::Random::Seed(5);
    engine::ProjectSettings::ApplyFrom(db);
    db.LoadScene("scenes/Game.scene.json", runtime.GetScene());
    EXPECT_FALSE(db.HasProblems()) << engine::FormatProblems(db.Problems());
    core = runtime.GetScene().FindFirst<CoreController>();
    def = core->def.Get();
    initial = def->initialSection;
    final = def->finalSection;
    runtime.Frame();  // the app controller starts and warms up the saved level
    camera = engine::Camera::Main();
  }

  // Plays `section` with nobody touching the screen; `alone` keeps only that enemy (index in
  // hierarchy order), -1 keeps them all. The section comes after `initial`, walked without
  // enemies, unless it is the initial section itself.
  std::vector<Walk> Play(const engine::Ref<Section>& section, int alone) {
    // The last run's enemies go at once: the level they belong to only goes at the frame's end.
    std::vector<AI*> left;
    runtime.GetScene().FindAll(left, true);
    for (AI* enemy : left) engine::DestroyNow(&enemy->Owner());
    const bool first = section == initial;
    def->initialSection = first ? engine::Ref<Section>() : initial;
    def->finalSection = engine::Ref<Section>();
    core->debugForcedLevel = {section};
    core->Warmup(0);
    def->initialSection = initial;
    def->finalSection = final;
    Section& tested = *core->CurrentLevel().back();
    const int testedIndex = static_cast<int>(core->CurrentLevel().size()) - 1;

    std::vector<AI*> enemies;
    std::map<const AI*, int> walkOf;
    std::vector<Walk> walks;
    for (const auto& ref : core->AllEnemies()) {
      AI* enemy = ref.Get();
      const bool inTested = enemy->Owner().FindUp<Section>() == &tested;
      const int index = inTested ? static_cast<int>(walks.size()) : -1;
      if (inTested) walks.push_back({SpawnName(*enemy)});
      if (!inTested || (alone >= 0 && index != alone)) {
        engine::DestroyNow(&enemy->Owner());
        continue;
      }
      walkOf[enemy] = index;
      enemies.push_back(enemy);
    }
    Player& rig = *core->CurrentPlayer();
    const engine::Clock& clock = runtime.GetClock();
    double start = -1.0;
    engine::ScopedListener<AI*> reached(
        rig.Owner().FindDown<KillZone>(true)->onKill, [&](AI* enemy) {
          auto it = walkOf.find(enemy);
          if (it != walkOf.end() && walks[it->second].reachedAt < 0.0 && start >= 0.0)
            walks[it->second].reachedAt = clock.FrameNow() - start;
        });

    core->Go();
    const auto playing = [&] {
      return core->CurrentSectionIndex() == testedIndex &&
             core->GameStateMachine.CurrentState() == &core->GS_STARTED;
    };
    runtime.RunUntil(playing, 60 * 60);
    EXPECT_TRUE(playing()) << tested.Owner().name << ": its play never started";
    start = clock.FrameNow();
    bool firstFrame = true;
    while (clock.FrameNow() - start < kLongestWalk &&
           core->GameStateMachine.CurrentState() != &core->GS_WON) {
      runtime.Frame();
      bool waiting = false;
      for (AI* enemy : enemies) {
        Walk& walk = walks[walkOf[enemy]];
        if (walk.reachedAt >= 0.0) continue;
        waiting = true;
        for (std::size_t s = 0; s < kScreens.size(); ++s) {
          const bool inView = WhollyOnScreen(*enemy, kScreens[s]);
          if (inView) walk.seen[s] += clock.Delta();
          if (firstFrame) walk.inViewAtStart[s] = inView;
        }
      }
      firstFrame = false;
      if (!waiting) break;
    }
    return walks;
  }

  // The marker an enemy was spawned at: the one of its section at its spawning place.
  static std::string SpawnName(const AI& enemy) {
    std::vector<EnemySpawn*> markers;
    enemy.Owner().Parent()->FindAllDown(markers);
    const engine::Vec3 at = enemy.GetTransform().Position();
    for (const EnemySpawn* marker : markers)
      if (glm::distance(marker->GetTransform().Position(), at) < 1e-3f) return marker->Owner().name;
    return enemy.Owner().name;
  }

  bool WhollyOnScreen(const AI& enemy, ScreenSize screen) const {
    const float aspect = static_cast<float>(screen.width) / static_cast<float>(screen.height);
    const engine::Mat4 view = camera->ProjectionMatrix(aspect) * camera->ViewMatrix();
    std::vector<engine::SkinnedMesh*> parts;
    enemy.Owner().FindAllDown(parts);
    for (const engine::SkinnedMesh* part : parts) {
      const engine::MeshBounds& bounds = part->Bounds();
      if (!CameraUtils::IsBoxInViewport(view, part->GetTransform().LocalToWorld(), bounds.min,
                                        bounds.max))
        return false;
    }
    return !parts.empty();
  }

  // Every section a level can hold, the initial and final ones included.
  std::vector<engine::Ref<Section>> ShippedSections() const {
    std::vector<engine::Ref<Section>> all;
    if (initial) all.push_back(initial);
    for (const auto& s : def->sections) all.push_back(s);
    if (final) all.push_back(final);
    return all;
  }

  // The sections level `index` can hold: its forced ones or those of the difficulties its pools
  // draw, with the initial and final ones.
  std::vector<engine::Ref<Section>> LevelSections(std::int64_t index) const {
    const LevelDef& level = def->GetLevel(index);
    std::vector<engine::Ref<Section>> all = level.forcedSections;
    for (const auto& candidate : all.empty() ? def->sections : std::vector<engine::Ref<Section>>())
      for (const auto* pool : {&level.randomDiffPool, &level.randomDiffPoolAlt})
        for (const DifficultyPoolElem& entry : *pool)
          if (entry.weight > 0 && entry.element == candidate->difficulty &&
              std::find(all.begin(), all.end(), candidate) == all.end())
            all.push_back(candidate);
    if (initial) all.insert(all.begin(), initial);
    if (final) all.push_back(final);
    return all;
  }
  testing_support::TempFolder data;
  engine::LogCapture quiet{true};
  engine::Runtime runtime;
  engine::AssetDatabase db;
  CoreController* core = nullptr;
  CoreDef* def = nullptr;
  engine::Camera* camera = nullptr;
  engine::Ref<Section> initial;
  engine::Ref<Section> final;
};

TEST_F(ThreatsInView, EveryEnemyOfEveryShippedSectionIsOnScreenLongEnoughBeforeItCanReachTheRig) {
  ASSERT_NE(camera, nullptr);
  for (const auto& section : ShippedSections()) {
    const std::string name = section->Owner().name;
    const int count = static_cast<int>(Play(section, -1).size());
    ASSERT_GT(count, 0) << name << " has no enemy";
    for (int alone = -1; alone < count; ++alone) {
      const std::vector<Walk> walks = Play(section, alone);
      for (int i = 0; i < count; ++i) {
        if (alone >= 0 && i != alone) continue;
        const Walk& walk = walks[i];
        if (walk.reachedAt < 0.0) continue;  // it cannot reach the rig this way
        std::string shortOn;
        for (std::size_t s = 0; s < kScreens.size(); ++s)
          if (walk.seen[s] < kWarning)
            shortOn +=
                fmt::format(" {}x{} {:.2f} s", kScreens[s].width, kScreens[s].height, walk.seen[s]);
        EXPECT_TRUE(shortOn.empty()) << fmt::format(
            "{} {} ({}) reaches the rig {:.2f} s into its walk, on screen for{}", name, walk.spawn,
            alone < 0 ? "with the others" : "alone", walk.reachedAt, shortOn);
      }
    }
  }
}

TEST_F(ThreatsInView, LevelOneGivesANewcomerTenSecondsAndSendsEveryEnemyFromAhead) {
  // Nobody touching the screen, level 1 as the game builds it: the first enemy to reach the
  // rig takes at least 10 s from the start of play.
  core->Warmup(0);
  runtime.Frame();
  const engine::Clock& clock = runtime.GetClock();
  double reachedAt = -1.0;
  engine::ScopedListener<> over(core->onGameOver, [&] { reachedAt = clock.FrameNow(); });
  core->Go();
  const double start = clock.FrameNow();
  runtime.RunUntil([&] { return reachedAt >= 0.0; }, 60 * 60);
  ASSERT_GE(reachedAt, 0.0) << "nobody reached the idle rig in a minute";
  EXPECT_GE(reachedAt - start, 10.0);

  // Every enemy of every section level 1 can hold is in view from the moment it may walk.
  const std::vector<engine::Ref<Section>> sections = LevelSections(0);
  ASSERT_GT(sections.size(), 2u);
  for (const auto& section : sections)
    for (const Walk& walk : Play(section, -1))
      for (std::size_t s = 0; s < kScreens.size(); ++s)
        EXPECT_TRUE(walk.inViewAtStart[s])
            << section->Owner().name << " " << walk.spawn << " starts off screen at "
            << kScreens[s].width << "x" << kScreens[s].height;
}

}  // namespace
