/*
 * Checks a state machine that runs the enter, update and leave callbacks of states handed to it by
 * pointer, and that can move on by itself once a state has lasted long enough. Three recording
 * states write lines such as "A.enter" into one shared trace, so the order of callbacks can be
 * compared as text. Two separate calls drive a test: the runtime's frames advance the game time
 * that durations are read from, while fsm.Update runs the update callback and then tests the
 * automatic transition.
 */
#include "toolkit/fsm/FiniteStateMachine.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/core/Runtime.h"

namespace {

using Varn::LumoToolkit::FSM::FiniteStateMachine;
using Varn::LumoToolkit::FSM::StateBase;

struct TestState : StateBase<TestState> {};

// Half-second frames keep the game times exact in float.
class StateMachineTest : public ::testing::Test {
 protected:
  StateMachineTest() : runtime(engine::RuntimeOptions{0.5}) {
    // Frames this long would otherwise count as the default most of a frame.
    runtime.GetClock().maxStepTime = 0.5f;
    Record(a, "A");
    Record(b, "B");
    Record(c, "C");
  }

  // The label is captured by copy because the argument does not outlive this call. The trace is
  // reached through this, so all three states write to the same list.
  void Record(TestState& state, const std::string& label) {
    state.startAction = [this, label] { trace.push_back(label + ".enter"); };
    state.updateAction = [this, label] { trace.push_back(label + ".update"); };
    state.leaveAction = [this, label] { trace.push_back(label + ".leave"); };
  }

  engine::Runtime runtime;
  FiniteStateMachine<TestState> fsm;
  TestState a, b, c;
  std::vector<std::string> trace;
};

using Lines = std::vector<std::string>;

TEST_F(StateMachineTest, UpdateWithoutStateDoesNothing) {
  fsm.Update();
  EXPECT_EQ(fsm.CurrentState(), nullptr);
  EXPECT_TRUE(trace.empty());
}

TEST_F(StateMachineTest, NullStateKeepsCurrentStateAndItsDuration) {
  fsm.SetState(&a);
  runtime.RunFrames(2);
  trace.clear();
  // Two frames have brought the duration to 1.0 s. The null call must neither restart it nor run
  // A's leave action.
  fsm.SetState(nullptr);
  EXPECT_EQ(fsm.CurrentState(), &a);
  EXPECT_FLOAT_EQ(fsm.GetCurrentStateDuration(), 1.0f);
  EXPECT_TRUE(trace.empty());
}

TEST_F(StateMachineTest, SwitchingLeavesThenEnters) {
  fsm.SetState(&a);
  fsm.SetState(&b);
  EXPECT_EQ(fsm.CurrentState(), &b);
  EXPECT_EQ(trace, (Lines{"A.enter", "A.leave", "B.enter"}));
}

TEST_F(StateMachineTest, ReenteringRestartsDuration) {
  fsm.SetState(&a);
  runtime.RunFrames(3);
  EXPECT_FLOAT_EQ(fsm.GetCurrentStateDuration(), 1.5f);
  // Setting the current state again is a full switch: it is left, entered again, and its time
  // starts from 0.
  fsm.SetState(&a);
  EXPECT_EQ(trace, (Lines{"A.enter", "A.leave", "A.enter"}));
  EXPECT_FLOAT_EQ(fsm.GetCurrentStateDuration(), 0.0f);
}

TEST_F(StateMachineTest, EnterActionSettingAnotherStateWins) {
  // The inner SetState runs while the outer one is still at work. A is already current by then, so
  // it is left before B is entered, and the outer call must not put A back afterwards.
  a.startAction = [this] {
    trace.push_back("A.enter");
    fsm.SetState(&b);
  };
  fsm.SetState(&c);
  trace.clear();
  fsm.SetState(&a);
  EXPECT_EQ(fsm.CurrentState(), &b);
  EXPECT_EQ(trace, (Lines{"C.leave", "A.enter", "A.leave", "B.enter"}));
}

TEST_F(StateMachineTest, AutoTransitionFiresAfterUpdateOnceDurationIsReached) {
  a.SetAutoTransition(&b, 2.0f);
  EXPECT_EQ(a.NextState(), &b);
  EXPECT_FLOAT_EQ(a.MaxDuration(), 2.0f);
  fsm.SetState(&a);
  // Frames 1 to 3 reach 0.5, 1.0 and 1.5 s. The fourth reaches exactly 2.0 s and fires, so the
  // limit itself counts as reached.
  for (int frame = 1; frame < 4; ++frame) {
    runtime.Frame();
    fsm.Update();
    EXPECT_EQ(fsm.CurrentState(), &a) << "at " << frame * 0.5 << " s";
  }
  trace.clear();
  runtime.Frame();
  fsm.Update();
  EXPECT_EQ(fsm.CurrentState(), &b);
  EXPECT_EQ(trace, (Lines{"A.update", "A.leave", "B.enter"}));
}

TEST_F(StateMachineTest, ZeroDurationFiresOnFirstUpdate) {
  a.SetAutoTransition(&b, 0.0f);
  fsm.SetState(&a);
  fsm.Update();
  EXPECT_EQ(fsm.CurrentState(), &b);
}

TEST_F(StateMachineTest, TransitionToForeignStateTypeIsRefused) {
  // Foreign shares the base class, so SetAutoTransition accepts it, but it is not a TestState. The
  // mismatch is found when the transition falls due: one error is logged and A stays current.
  struct Foreign : StateBase<TestState> {
  } foreign;
  a.SetAutoTransition(&foreign, 0.0f);
  fsm.SetState(&a);
  engine::LogCapture log(true);
  fsm.Update();
  EXPECT_EQ(fsm.CurrentState(), &a);
  EXPECT_EQ(log.CountLevel(engine::LogLevel::Error), 1);
}

TEST_F(StateMachineTest, DurationsStandStillAtTimeScaleZero) {
  a.SetAutoTransition(&b, 1.0f);
  fsm.SetState(&a);
  // At full speed the ten frames would be 5 s, far past the 1 s limit.
  runtime.GetClock().scale = 0.0f;
  for (int i = 0; i < 10; ++i) {
    runtime.Frame();
    fsm.Update();
  }
  EXPECT_EQ(fsm.CurrentState(), &a);
  EXPECT_FLOAT_EQ(fsm.GetCurrentStateDuration(), 0.0f);
}

// An update callback that switches states hands the transition test to the new state, whose
// elapsed time is 0: only a zero duration moves on again in the same update.
TEST_F(StateMachineTest, TransitionTestAfterUpdateCallbackAppliesToNewState) {
  struct Case {
    float newStateDuration;
    TestState* expected;
  };
  // A's own zero-length transition to C must not be applied once its callback has moved to B;
  // otherwise the second case would end in C as well.
  for (Case test : {Case{0.0f, &c}, Case{0.5f, &b}}) {
    SCOPED_TRACE(test.newStateDuration);
    a.updateAction = [this] { fsm.SetState(&b); };
    a.SetAutoTransition(&c, 0.0f);
    b.SetAutoTransition(&c, test.newStateDuration);
    fsm.SetState(&a);
    fsm.Update();
    EXPECT_EQ(fsm.CurrentState(), test.expected);
  }
}

}  // namespace
