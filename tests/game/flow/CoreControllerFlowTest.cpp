/*
 * Drives the core controller's state machine through whole games: warm-up, play, the ending of a
 * section, the transition to the next, victory and defeat. The fixture records the controller's
 * events in one list, while the tests raise the rig's and enemies' events by hand instead of
 * simulating walking and fighting. Time moves only through frames of 0.25 s, which makes the timed
 * states exact. The level must be warmed up before Go, and the rig and sections change with each
 * warm-up, so pointers to them must be fetched again.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/assets/BoundEvent.h"
#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "game/enemies/AI.h"
#include "game/enemies/SampleTarget.h"
#include "game/level/Section.h"
#include "game/player/FPSHoldInputsHandler.h"
#include "game/player/KillZone.h"
#include "game/player/Player.h"
#include "game/progress/ScoreController.h"
#include "tests/game/GameTestWorld.h"
#include "toolkit/pooling/PooledObject.h"
#include "toolkit/pooling/PoolsManager.h"

namespace {

using engine::LogLevel;

class CoreControllerFlow : public gametest::GameWorld {
 protected:
  CoreControllerFlow() {
    core->onWarmup.Add([this] { events.push_back("warmup"); });
    core->onGameStarted.Add([this] {
      events.push_back("started");
      // Also written to the log, so that its place relative to the controller's own "Enter Game"
      // message can be checked in one sequence.
      engine::Log::Info("onGameStarted");
    });
    core->onSectionCompleted.Add([this] { events.push_back("completed"); });
    // The index is read while the event is being raised, so the recorded number shows that it had
    // already moved on by then.
    core->onSectionChanged.Add(
        [this] { events.push_back("changed " + std::to_string(core->CurrentSectionIndex())); });
    core->onGameWon.Add([this] { events.push_back("won"); });
    core->onGameOver.Add([this] { events.push_back("over"); });
  }

  // Initial, Turn, Final: level index 0 draws one section of difficulty 1.
  void WarmupThreeSections() {
    // Forcing the middle section removes chance from the draw. It has to be set before each
    // warm-up that needs it, because the warm-up uses it up.
    core->debugForcedLevel = {Template("Turn")};
    core->Warmup(0);
  }

  void ReachEnd() { core->CurrentPlayer()->OnReachEnd.Invoke(); }

  const GameStateType* State() const { return core->GameStateMachine.CurrentState(); }

  std::vector<std::string> events;
};

TEST_F(CoreControllerFlow, GoRaisesStartedBeforeEnteringTheGame) {
  WarmupThreeSections();
  EXPECT_EQ(State(), &core->GS_WARMUP);
  EXPECT_EQ(events, (std::vector<std::string>{"warmup"}));
  // Capturing begins after the warm-up, so the two records counted below come from Go alone.
  engine::LogCapture log(true);
  core->Go();
  EXPECT_EQ(State(), &core->GS_STARTED);
  ASSERT_EQ(log.Records().size(), 2u);
  EXPECT_EQ(log.Records()[0].text, "onGameStarted");
  EXPECT_EQ(log.Records()[1].text, "Enter Game");
  EXPECT_TRUE(core->CurrentPlayer()->inputsHandler->IsActive());
}

TEST_F(CoreControllerFlow, SectionsEndAfterStrictlyLongerThanTheirDurations) {
  WarmupThreeSections();
  core->Go();
  events.clear();
  engine::LogCapture log(true);

  for (int section = 0; section < 2; ++section) {
    ReachEnd();
    EXPECT_EQ(State(), &core->GS_SECTION_ENDING);
    EXPECT_EQ(events.back(), "completed");
    // 0.5 s of ending: two frames reach exactly 0.5 s and stay, the third moves on.
    runtime.RunFrames(2);
    EXPECT_EQ(State(), &core->GS_SECTION_ENDING);
    runtime.Frame();
    EXPECT_EQ(State(), &core->GS_SECTION_TRANSTION);
    // The index advances on entering the transition, not at its end, so the next section is
    // already current while the rig is on its way.
    EXPECT_EQ(core->CurrentSectionIndex(), section + 1);
    EXPECT_EQ(events.back(), "changed " + std::to_string(section + 1));
    EXPECT_EQ(core->CurrentSection(), core->CurrentLevel()[section + 1].Get());
    // 1 s of transition: four frames reach exactly 1 s, the fifth starts the next section.
    runtime.RunFrames(4);
    EXPECT_EQ(State(), &core->GS_SECTION_TRANSTION);
    runtime.Frame();
    EXPECT_EQ(State(), &core->GS_STARTED);
  }
  // The capture started after Go, so these two entries belong to the second and third sections.
  EXPECT_EQ(log.Count(LogLevel::Info, "Enter Game"), 2);

  ReachEnd();
  runtime.RunFrames(2);
  EXPECT_EQ(State(), &core->GS_SECTION_ENDING);
  runtime.Frame();
  EXPECT_EQ(State(), &core->GS_WON);
  // With three sections, index 3 lies past the last one. The final section ends like the others
  // and still raises its change, but the game is then won instead of entering a transition.
  EXPECT_EQ(core->CurrentSectionIndex(), 3);
  EXPECT_EQ(events, (std::vector<std::string>{"completed", "changed 1", "completed", "changed 2",
                                              "completed", "changed 3", "won"}));
  EXPECT_EQ(log.Count(LogLevel::Info, "VICTORY"), 1);
  // Eight frames are 2 s, longer than the ending and transition together, so a timer still running
  // would have left the won state.
  runtime.RunFrames(8);
  EXPECT_EQ(State(), &core->GS_WON);
  EXPECT_EQ(events.back(), "won");
}

TEST_F(CoreControllerFlow, TheRigBeingKilledEndsTheGameFromAnyState) {
  WarmupThreeSections();
  core->Go();
  ReachEnd();
  runtime.RunFrames(3);
  ASSERT_EQ(State(), &core->GS_SECTION_TRANSTION);
  engine::LogCapture log(true);
  Player* rig = core->CurrentPlayer();
  KillZone* zone = rig->Owner().FindDown<KillZone>();
  AI* enemy = core->AllEnemies().front().Get();
  // Raised during a transition, when the rig is not in play, to show that a kill ends the game
  // outside the started state too.
  zone->onKill.Invoke(enemy);
  EXPECT_TRUE(rig->Dead());
  EXPECT_EQ(State(), &core->GS_GAME_OVER);
  EXPECT_EQ(events.back(), "over");
  EXPECT_EQ(log.Count(LogLevel::Info, "GAME OVER"), 1);
  // The rig dies once; later contacts raise nothing.
  zone->onKill.Invoke(enemy);
  EXPECT_EQ(log.Count(LogLevel::Info, "GAME OVER"), 1);
  // Again 2 s, well beyond the 1 s transition that was under way, which must not resume and start
  // the next section.
  runtime.RunFrames(8);
  EXPECT_EQ(State(), &core->GS_GAME_OVER);
}

TEST_F(CoreControllerFlow, OnlyTheStartedStateTakesInput) {
  // Nothing has been warmed up yet, so there is no rig either; the answer is null, not a failure.
  EXPECT_EQ(core->GetCurrentInputsListener(), nullptr);
  WarmupThreeSections();
  EXPECT_EQ(core->GetCurrentInputsListener(), nullptr);
  core->Go();
  IInputsListener* handler = core->CurrentPlayer()->inputsHandler.Get();
  EXPECT_EQ(core->GetCurrentInputsListener(), handler);
  for (GameStateType* state : {&core->GS_WARMUP, &core->GS_SECTION_ENDING, &core->GS_WON,
                               &core->GS_GAME_OVER, &core->GS_SECTION_TRANSTION}) {
    // The states are set directly, without playing up to them, so that the one rig and its handler
    // serve for the whole list.
    core->GameStateMachine.SetCurrentState(state);
    EXPECT_EQ(core->GetCurrentInputsListener(), nullptr);
  }
  core->GameStateMachine.SetCurrentState(&core->GS_STARTED);
  EXPECT_EQ(core->GetCurrentInputsListener(), handler);
}

TEST_F(CoreControllerFlow, EnemiesWakeWithTheirSection) {
  WarmupThreeSections();
  Player* rig = core->CurrentPlayer();
  // Initial has one marker, Turn one active and one inactive, Final none.
  ASSERT_EQ(core->AllEnemies().size(), 2u);
  AI* first = core->AllEnemies()[0].Get();
  AI* second = core->AllEnemies()[1].Get();
  // The enemies are listed in section order and stand below their own section in the tree.
  EXPECT_TRUE(first->Owner().IsBelow(&core->CurrentLevel()[0]->Owner()));
  EXPECT_TRUE(second->Owner().IsBelow(&core->CurrentLevel()[1]->Owner()));
  for (AI* enemy : {first, second}) EXPECT_EQ(enemy->target.TryGet(), &rig->GetTransform());
  EXPECT_EQ(core->CurrentSectionEnemies().size(), 1u);
  // Being awake and being free to move are separate: in warm-up the first section's enemy is
  // active but stands still until Go.
  EXPECT_TRUE(first->isActive());
  EXPECT_FALSE(first->CanMove());
  EXPECT_FALSE(second->isActive());

  core->Go();
  EXPECT_TRUE(first->CanMove());
  EXPECT_FALSE(second->CanMove());
  ReachEnd();
  // Three frames pass the 0.5 s ending and enter the transition, which wakes the next enemy. The
  // five after that pass the 1 s transition, and only then may it move.
  runtime.RunFrames(3);
  EXPECT_TRUE(second->isActive());
  EXPECT_FALSE(second->CanMove());
  runtime.RunFrames(5);
  EXPECT_TRUE(second->CanMove());

  second->OnDie.Invoke();
  // A repeated death must not remove a second enemy from the list.
  second->OnDie.Invoke();
  ASSERT_EQ(core->AllEnemies().size(), 1u);
  EXPECT_EQ(core->AllEnemies()[0].Get(), first);
}

TEST_F(CoreControllerFlow, WarmingUpAgainReplacesTheLevel) {
  WarmupThreeSections();
  core->Go();
  // References, not plain pointers, because they turn empty once their object is destroyed, which
  // is checked after the frame.
  const engine::Ref<Player> oldRig = core->CurrentPlayer();
  const engine::Ref<Section> oldFirst = core->CurrentLevel()[0];
  core->Warmup(0);
  EXPECT_EQ(State(), &core->GS_WARMUP);
  EXPECT_NE(core->CurrentPlayer(), oldRig.TryGet());
  // The old rig lingers until the frame ends, but no longer drives the flow.
  oldRig->OnReachEnd.Invoke();
  EXPECT_EQ(State(), &core->GS_WARMUP);
  runtime.Frame();
  EXPECT_FALSE(oldRig);
  EXPECT_FALSE(oldFirst);
  engine::Transform& container = core->CurrentPlayer()->GetTransform();
  ASSERT_NE(container.Parent(), nullptr);
  EXPECT_EQ(container.Parent()->ChildCount(), 2);  // the new "Level" and the new rig
}

}  // namespace

namespace {

TEST_F(CoreControllerFlow, HitTargetsScoreAndTheLastOneEndsTheSection) {
  core->debugForcedLevel = {Template("Hard")};
  core->Warmup(0);
  core->Go();
  ReachEnd();
  // Three frames of ending and five of transition bring the game to the start of the second
  // section.
  runtime.RunFrames(8);
  ASSERT_EQ(State(), &core->GS_STARTED);
  ASSERT_EQ(core->CurrentSection()->Owner().name, "Hard");
  std::vector<engine::Transform*> coinsFrom;
  core->currenciesController.onWinCurrencies.Add([&](int count, engine::Transform* from) {
    EXPECT_EQ(count, 1);
    coinsFrom.push_back(from);
  });
  // The section's own markers and one on every enemy of it.
  auto targets = core->CurrentSection()->Owner().FindAllDown<SampleTarget>();
  // At least two are needed, so that the loop below makes a hit that must not end the section.
  ASSERT_GE(targets.size(), 2u);
  ScoreController* score = core->scoreController.Get();
  std::vector<engine::Transform*> expectedFrom;
  // Stops one short of the end, leaving the last target for the bound event.
  for (std::size_t i = 0; i + 1 < targets.size(); ++i) {
    core->OnHitTarget(targets[i]);
    EXPECT_EQ(State(), &core->GS_STARTED);
    // Each hit target is disabled by hand, so that by the last hit no other target in the list is
    // enabled.
    targets[i]->SetEnabled(false);
    expectedFrom.push_back(&targets[i]->GetTransform());
  }
  // Scenes wire a target's hit to the controller through a bound event.
  engine::BoundEvent<SampleTarget*> hit;
  hit.AddBinding(core, "OnHitTarget");
  EXPECT_EQ(hit.CheckBinding(hit.Bindings().front()), "");
  hit.Invoke(targets.back());
  expectedFrom.push_back(&targets.back()->GetTransform());
  EXPECT_EQ(State(), &core->GS_SECTION_ENDING);
  EXPECT_EQ(events.back(), "completed");
  // One point and one coin for each target, and each coin comes from the transform of the target
  // that was hit.
  EXPECT_EQ(score->Score(), static_cast<long>(targets.size()));
  EXPECT_EQ(core->currenciesController.CurrenciesWon(), static_cast<int>(targets.size()));
  EXPECT_EQ(coinsFrom, expectedFrom);

  // Once the section is ending, a target hit scores but does not end it again.
  const std::size_t completed = events.size();
  core->OnHitTarget(targets.back());
  EXPECT_EQ(events.size(), completed);

  // A new warm-up starts the score and the coins from nothing.
  core->Warmup(0);
  EXPECT_EQ(score->Score(), 0);
  EXPECT_EQ(core->currenciesController.CurrenciesWon(), 0);
}

}  // namespace

namespace {

TEST_F(CoreControllerFlow, WarmupGivesPooledCopiesBackToTheirPool) {
  using Varn::LumoToolkit::Pooling::PooledObject;
  using Varn::LumoToolkit::Pooling::PoolsManager;
  WarmupThreeSections();
  auto* spark = db.LoadTemplate<PooledObject>("templates/Spark.template.json");
  ASSERT_NE(spark, nullptr);
  engine::Transform* dynamic = core->CurrentPlayer()->GetTransform().Parent();
  // One effect left directly in the container, one inside a section.
  PooledObject* loose = PoolsManager::InstantiatePrefab(spark, dynamic, {}, {}, true);
  // This copy hangs below a section that the warm-up destroys, so it has to be moved out first or
  // it would be lost along with the section.
  PooledObject* inside = PoolsManager::InstantiatePrefab(
      spark, &core->CurrentLevel()[1]->GetTransform(), {}, {}, true);
  ASSERT_TRUE(loose && inside);
  core->Warmup(0);
  // Destruction takes effect at the end of the frame; only after it do the checks show that both
  // copies survived.
  runtime.Frame();
  for (PooledObject* copy : {loose, inside}) {
    EXPECT_FALSE(copy->Used());
    EXPECT_FALSE(copy->Owner().ActiveSelf());
    EXPECT_EQ(copy->Owner().Parent()->name, "Pools");
  }
  EXPECT_EQ(dynamic->ChildCount(), 2);  // the new level and rig only
}

}  // namespace
