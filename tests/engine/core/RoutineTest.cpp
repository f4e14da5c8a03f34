/*
 * Checks when routines, which are coroutines started on a component, resume, nest, stop and fail.
 * Components and a system append entries such as "3.OnFrame" to a shared log and routines add
 * their own, so the order of entries shows the stage at which a wait ended. StartRoutine runs a
 * body at once up to its first wait, and further progress needs frames to be run. Counters passed
 * by reference tell how often a routine ticked and whether its coroutine frame was freed.
 */
#include "engine/core/Routine.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <stdexcept>
#include <string>

#include "engine/core/Log.h"
#include "engine/core/RoutineScheduler.h"
#include "engine/core/Runtime.h"
#include "engine/core/SceneObject.h"
#include "tests/engine/core/CallRecorder.h"

namespace {

using engine::Routine;
using engine::SceneObject;
using testutil::CallLog;
using testutil::Calls;

std::string At(const engine::Clock& clock, const char* what) {
  return std::to_string(clock.Frame()) + "." + what;
}

// Marks the frame stages around the routine stages: OnFrame (3), OnAfterFrame (5), and the
// systems' Advance (6).
class StageMarks : public engine::Component {
 public:
  explicit StageMarks(CallLog& log) : log_(log) {}
  void OnFrame() override {
    log_.push_back(At(GetClock(), "OnFrame"));
    // Called after the entry is written, so whatever a routine started here logs comes behind this
    // frame's OnFrame.
    if (onFrame) onFrame();
  }
  void OnAfterFrame() override { log_.push_back(At(GetClock(), "OnAfterFrame")); }

  std::function<void()> onFrame;

 private:
  CallLog& log_;
};

class AdvanceMark : public engine::RuntimeSystem {
 public:
  explicit AdvanceMark(engine::Runtime& runtime) : runtime_(runtime) {}
  void Advance(float) override { log->push_back(At(runtime_.GetClock(), "Advance")); }
  // Advance uses this without a null check, so it must be set before the first frame runs.
  CallLog* log = nullptr;

 private:
  engine::Runtime& runtime_;
};

// Counts its frames' destruction, so a test sees a stopped routine's frame go.
struct FrameGuard {
  int* freed;
  ~FrameGuard() { ++*freed; }
};

// The wait is copied into the coroutine's frame, but log and clock are references and must outlive
// the routine.
Routine AwaitThenMark(CallLog& log, engine::Clock& clock, engine::detail::WaitAwaiter wait) {
  co_await wait;
  log.push_back(At(clock, "resumed"));
}

struct Fixture {
  explicit Fixture(float scale = 1.0f) {
    runtime.GetClock().scale = scale;
    runtime.System<AdvanceMark>().log = &log;
    host = SceneObject::Create("host")->Add<StageMarks>(log);
  }
  // Declared before runtime, hence destroyed after it, so the log still exists for anything
  // written while the runtime shuts down.
  CallLog log;
  engine::Runtime runtime;
  StageMarks* host;
};

TEST(Routine, WaitsResumeAtTheirFrameStage) {
  struct Case {
    const char* name;
    // A factory, so the wait object is made at the moment the routine starts.
    std::function<engine::detail::WaitAwaiter()> wait;
    float scale;
    const char* resumedAfter;  // the entry just before "resumed", or null for never
  };
  // Started in OnFrame of frame 2, whose clock reads 2/60 s.
  const Case cases[] = {
      {"next frame", [] { return engine::NextFrame(); }, 1, "3.OnFrame"},
      {"frame end", [] { return engine::FrameEnd(); }, 1, "2.Advance"},
      {"scaled seconds", [] { return engine::Wait(0.05); }, 1, "5.OnFrame"},
      {"zero seconds", [] { return engine::Wait(0); }, 1, "3.OnFrame"},
      {"real seconds", [] { return engine::WaitReal(0.05); }, 1, "5.OnFrame"},
      {"scaled seconds at scale 0", [] { return engine::Wait(0.05); }, 0, nullptr},
      {"real seconds at scale 0", [] { return engine::WaitReal(0.05); }, 0, "5.OnFrame"},
      {"next frame at scale 0", [] { return engine::NextFrame(); }, 0, "3.OnFrame"},
      {"frame end at scale 0", [] { return engine::FrameEnd(); }, 0, "2.Advance"},
  };
  // A wait of 0.05 s spans three frames of 1/60 s: begun at 2/60 it is due at 5/60, in frame 5.
  // Scale 0 halts scaled time, so that wait never ends, while real time and frame waits go on.
  // Zero seconds still costs one frame.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Fixture f(c.scale);
    f.runtime.Frame();
    f.host->onFrame = [&] {
      // The hook runs every frame; this check limits it to one start.
      if (f.runtime.GetClock().Frame() == 2)
        f.host->StartRoutine(AwaitThenMark(f.log, f.runtime.GetClock(), c.wait()));
    };
    f.runtime.RunFrames(30);
    const auto resumed = std::find_if(f.log.begin(), f.log.end(),
                                      [](const std::string& e) { return e.ends_with(".resumed"); });
    if (!c.resumedAfter) {
      EXPECT_EQ(resumed, f.log.end());
      // A missing entry alone could mean a lost routine, so it must also still be counted as
      // running.
      EXPECT_EQ(f.host->RoutineCount(), 1);
      continue;
    }
    // Has to be an ASSERT, because the lines below dereference resumed.
    ASSERT_NE(resumed, f.log.end());
    EXPECT_EQ(*(resumed - 1), c.resumedAfter);
    // The preceding entry does not settle the frame: a resume after "2.Advance" could belong to
    // frame 2 or to the start of frame 3. One character is taken from the expected entry, so its
    // frame number must stay below 10.
    EXPECT_EQ(resumed->substr(0, resumed->find('.')), std::string(c.resumedAfter).substr(0, 1));
    EXPECT_EQ(std::count_if(f.log.begin(), f.log.end(),
                            [](const std::string& e) { return e.ends_with(".resumed"); }),
              1);
    EXPECT_EQ(f.host->RoutineCount(), 0);
  }
}

// The pause in the middle makes both the normal end and the exception reach the awaiting routine a
// frame after the start.
Routine Inner(CallLog& log, engine::Clock& clock, bool fail) {
  log.push_back(At(clock, "inner"));
  co_await engine::NextFrame();
  if (fail) throw std::runtime_error("inner-failed");
  log.push_back(At(clock, "inner-done"));
}

Routine Outer(CallLog& log, engine::Clock& clock) {
  log.push_back(At(clock, "outer"));
  co_await Inner(log, clock, false);
  log.push_back(At(clock, "outer-after-first"));
  // Creating the Routine runs none of its body; Inner begins at the co_await, inside the try.
  Routine second = Inner(log, clock, true);
  try {
    co_await second;
  } catch (const std::runtime_error& e) {
    log.push_back(At(clock, e.what()));
  }
  // It ends without suspending, so "quick" and "outer-done" carry the same frame number.
  co_await [](CallLog& l, engine::Clock& c) -> Routine {  // one that never waits
    l.push_back(At(c, "quick"));
    co_return;
  }(log, clock);
  log.push_back(At(clock, "outer-done"));
}

TEST(Routine, AwaitingARoutineRunsItToItsEnd) {
  Fixture f;
  f.host->onFrame = nullptr;
  f.runtime.Frame();
  f.log.clear();
  // Starting runs through the nested routine as well: Outer is inside Inner's NextFrame by the
  // time StartRoutine returns.
  EXPECT_TRUE(f.host->StartRoutine(Outer(f.log, f.runtime.GetClock())));
  EXPECT_EQ(f.log, Calls("1.outer 1.inner"));
  f.log.clear();
  f.runtime.RunFrames(3);
  // Frame 2 finishes the first Inner and starts the second without a break. Frame 3 resumes that
  // one, whose exception lands in Outer's catch, and frame 4 has no routine entries left.
  EXPECT_EQ(f.log, Calls("2.OnFrame 2.inner-done 2.outer-after-first 2.inner 2.OnAfterFrame "
                         "2.Advance 3.OnFrame 3.inner-failed 3.quick 3.outer-done 3.OnAfterFrame "
                         "3.Advance 4.OnFrame 4.OnAfterFrame 4.Advance"));
  EXPECT_EQ(f.host->RoutineCount(), 0);
}

// Ticks once at the start and once per resume. The loop has no exit, so the guard goes only when
// the routine is stopped from outside.
Routine Loop(int& ticks, int& freed, engine::detail::WaitAwaiter wait) {
  FrameGuard guard{&freed};
  for (;;) {
    ++ticks;
    co_await wait;
  }
}

TEST(Routine, StopByHandleAndStopAll) {
  Fixture f;
  int ticks = 0;
  int freed = 0;
  const engine::RoutineHandle a = f.host->StartRoutine(Loop(ticks, freed, engine::NextFrame()));
  const engine::RoutineHandle b = f.host->StartRoutine(Loop(ticks, freed, engine::NextFrame()));
  EXPECT_TRUE(a && b && !(a == b));
  f.runtime.RunFrames(2);
  // Two ticks from the starts plus two routines over two frames make 6. With a stopped, b alone
  // adds 2 and the count reaches 8.
  EXPECT_EQ(ticks, 6);
  f.host->StopRoutine(a);
  // The coroutine's frame is freed within StopRoutine itself, without waiting for another engine
  // frame.
  EXPECT_EQ(freed, 1);
  f.runtime.RunFrames(2);
  EXPECT_EQ(ticks, 8);
  f.host->StopRoutine(a);  // stale handles are ignored
  f.host->StopRoutine({});
  EXPECT_EQ(f.host->RoutineCount(), 1);
  f.host->StopRoutines();
  f.runtime.RunFrames(2);
  EXPECT_EQ(ticks, 8);
  EXPECT_EQ(freed, 2);
  // The scheduler must keep no waiting entry for a routine whose frame is gone.
  EXPECT_EQ(f.runtime.Routines().WaitingCount(), 0);
}

// Crosses six ways of stopping with four kinds of wait. Where restore is null the component no
// longer exists, so host must not be touched after the stop.
TEST(Routine, StoppedRoutinesNeverResume) {
  struct Stopper {
    const char* name;
    std::function<void(engine::Component&)> stop;
    std::function<void(engine::Component&)> restore;
  };
  const Stopper stoppers[] = {
      {"deactivated", [](engine::Component& c) { c.Owner().SetActive(false); },
       [](engine::Component& c) { c.Owner().SetActive(true); }},
      {"parent deactivated", [](engine::Component& c) { c.Owner().Parent()->SetActive(false); },
       [](engine::Component& c) { c.Owner().Parent()->SetActive(true); }},
      {"disabled", [](engine::Component& c) { c.SetEnabled(false); },
       [](engine::Component& c) { c.SetEnabled(true); }},
      {"destroyed", [](engine::Component& c) { engine::Destroy(&c); }, nullptr},
      {"destroyed now", [](engine::Component& c) { engine::DestroyNow(&c); }, nullptr},
      {"object destroyed now", [](engine::Component& c) { engine::DestroyNow(&c.Owner()); },
       nullptr},
  };
  const std::function<engine::detail::WaitAwaiter()> waits[] = {
      [] { return engine::NextFrame(); }, [] { return engine::FrameEnd(); },
      [] { return engine::Wait(0.03); }, [] { return engine::WaitReal(0.03); }};
  for (const Stopper& s : stoppers) {
    for (std::size_t w = 0; w < std::size(waits); ++w) {
      SCOPED_TRACE(::testing::Message() << s.name << ", wait " << w);
      CallLog log;
      engine::Runtime runtime;
      SceneObject* parent = SceneObject::Create("parent");
      auto* host = SceneObject::Create("host", parent)->Add<testutil::CallRecorder>(log, "host");
      int ticks = 0;
      int freed = 0;
      host->StartRoutine(Loop(ticks, freed, waits[w]()));
      runtime.RunFrames(6);
      // Proves the routine resumed at least once; otherwise a tick count that stands still later
      // would show nothing.
      ASSERT_GT(ticks, 1);
      s.stop(*host);
      runtime.Frame();  // a deferred destruction goes at this frame's end
      // Read only after that frame, since a component marked by Destroy lives until the frame's
      // end and may tick once more.
      const int stoppedAt = ticks;
      runtime.RunFrames(6);
      // Switching back on must not revive the routine: it was ended, not paused.
      if (s.restore) {
        s.restore(*host);
        runtime.RunFrames(6);
        EXPECT_EQ(host->RoutineCount(), 0);
      }
      EXPECT_EQ(ticks, stoppedAt);
      EXPECT_EQ(freed, 1);
      EXPECT_EQ(runtime.Routines().WaitingCount(), 0);
    }
  }
}

// The second NextFrame never returns, because deactivating the owner has stopped this very routine
// while it was running.
Routine DeactivateOwnerThenWait(engine::Component& owner, int& after) {
  co_await engine::NextFrame();
  owner.Owner().SetActive(false);
  co_await engine::NextFrame();
  ++after;
}

// Past DestroyNow the body must not touch owner; after and freed belong to the test and stay
// valid. Without a wait the body still runs to its end, so after is raised even though the owner
// is gone.
Routine DestroyOwnerNow(engine::Component& owner, bool wait, int& after, int& freed) {
  FrameGuard guard{&freed};
  engine::DestroyNow(&owner.Owner());
  if (wait) co_await engine::NextFrame();
  ++after;
}

TEST(Routine, ARoutineThatStopsItsOwnerEndsAtItsNextWait) {
  Fixture f;
  int after = 0;
  f.host->StartRoutine(DeactivateOwnerThenWait(*f.host, after));
  f.runtime.RunFrames(3);
  // Switched on again so that a routine that was merely paused would show up in after.
  f.host->Owner().SetActive(true);
  f.runtime.RunFrames(3);
  EXPECT_EQ(after, 0);
  EXPECT_EQ(f.host->RoutineCount(), 0);

  for (bool wait : {false, true}) {
    SCOPED_TRACE(wait ? "waits after" : "ends after");
    auto* doomed = SceneObject::Create("doomed")->Add<StageMarks>(f.log);
    int reached = 0;
    int freed = 0;
    // The handle is false in both cases: the owner is destroyed before StartRoutine returns, so
    // there is nothing left to stop.
    EXPECT_FALSE(doomed->StartRoutine(DestroyOwnerNow(*doomed, wait, reached, freed)));
    f.runtime.RunFrames(2);
    EXPECT_EQ(reached, wait ? 0 : 1);
    EXPECT_EQ(freed, 1);
    EXPECT_EQ(f.runtime.GetScene().FindRoot("doomed"), nullptr);
  }
}

// The co_await makes this a coroutine even when wait is false, so the exception is raised while
// the routine runs and not by the call that creates it.
Routine Fails(engine::Clock& clock, bool wait) {
  if (wait) co_await engine::Wait(0.05);
  throw std::runtime_error("routine failed at " + std::to_string(clock.Frame()));
}

TEST(Routine, AnExceptionIsLoggedAndEndsTheRoutine) {
  for (bool wait : {false, true}) {
    engine::LogCapture capture(true);
    Fixture f;
    f.runtime.Frame();
    f.host->StartRoutine(Fails(f.runtime.GetClock(), wait));
    f.runtime.RunFrames(5);
    // Started at 1/60 s, the 0.05 s wait ends at 4/60, so the text names frame 4; without it the
    // throw happens inside StartRoutine, in frame 1. The error must also be the first record,
    // since front() is read next.
    ASSERT_EQ(capture.CountLevel(engine::LogLevel::Error), 1);
    const engine::LogRecord& record = capture.Records().front();
    EXPECT_EQ(record.context, "host");
    EXPECT_THAT(record.text, ::testing::HasSubstr(f.host->TypeName()));
    EXPECT_THAT(record.text, ::testing::HasSubstr("routine"));
    EXPECT_THAT(record.text, ::testing::HasSubstr(wait ? "routine failed at 4" : "failed at 1"));
    EXPECT_EQ(f.host->RoutineCount(), 0);
  }
}

TEST(Routine, StartingOnAnInactiveComponentIsRefused) {
  engine::LogCapture capture(true);
  Fixture f;
  f.host->SetEnabled(false);
  int ticks = 0;
  int freed = 0;
  EXPECT_FALSE(f.host->StartRoutine(Loop(ticks, freed, engine::NextFrame())));
  EXPECT_EQ(ticks, 0);
  EXPECT_EQ(freed, 0);  // never started, so no frame was ever entered
  EXPECT_EQ(capture.CountLevel(engine::LogLevel::Warning), 1);
}

// A routine started in OnCreate stops when its component is switched off before OnEnabled
// ever ran, however that happens.
TEST(Routine, SwitchingOffBeforeOnEnabledStopsRoutinesStartedInOnCreate) {
  struct Case {
    const char* what;
    std::function<void(testutil::CallRecorder&)> switchOff;
  };
  const Case cases[] = {
      {"disabled", [](testutil::CallRecorder& c) { c.SetEnabled(false); }},
      {"object deactivated", [](testutil::CallRecorder& c) { c.Owner().SetActive(false); }},
      {"parent deactivated",
       [](testutil::CallRecorder& c) { c.Owner().Parent()->SetActive(false); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    CallLog log;
    int ticks = 0;
    int freed = 0;
    engine::Runtime runtime;
    // Created inactive, so adding the recorder does not run OnCreate yet and the hook can be
    // installed first. Activating the parent then sets it off.
    SceneObject* parent = SceneObject::Create("parent", nullptr, false);
    SceneObject* child = SceneObject::Create("child", parent);
    auto* recorder = child->Add<testutil::CallRecorder>(log, "c");
    // The routine ticks once inside StartRoutine, and switchOff then ends it before OnCreate
    // returns, which gives one tick and one freed frame.
    recorder->On("OnCreate", [&] {
      (void)recorder->StartRoutine(Loop(ticks, freed, engine::NextFrame()));
      c.switchOff(*recorder);
    });
    parent->SetActive(true);
    runtime.RunFrames(3);
    // OnCreate stands alone in the log: the component was never enabled, so stopping its routines
    // cannot depend on OnEnabled having run.
    EXPECT_EQ(log, Calls("c.OnCreate"));
    EXPECT_EQ(ticks, 1);
    EXPECT_EQ(freed, 1);
    EXPECT_EQ(recorder->RoutineCount(), 0);
  }
}

}  // namespace
