/*
 * Checks how the clock turns frame lengths into scaled time, real time and fixed steps. The step
 * test runs a table of frame lengths, step lengths and scales, with a StepCounter that checks the
 * clock from inside OnStep and OnFrame and counts the steps. The other tests cover a long measured
 * frame and the effect of scale; only the measured one depends on the real clock.
 */
#include "engine/core/Clock.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <thread>
#include <vector>

#include "engine/core/Runtime.h"
#include "engine/core/SceneObject.h"

namespace {

class StepCounter : public engine::Component {
 public:
  // Within a step the clock answers for the step: Delta is the step length and Now moves on with
  // each one. In OnFrame, Now is the frame's time again.
  void OnStep() override {
    const engine::Clock& clock = GetClock();
    EXPECT_TRUE(clock.InStep());
    EXPECT_FLOAT_EQ(clock.Delta(), clock.stepLength);
    EXPECT_GT(clock.Now(), lastNow);
    lastNow = clock.Now();
    ++steps;
  }
  void OnFrame() override {
    EXPECT_FALSE(GetClock().InStep());
    EXPECT_EQ(GetClock().Now(), GetClock().FrameNow());
  }

  int steps = 0;
  // Below any clock time, so the first step passes the check that time has moved on.
  double lastNow = -1.0;
};

struct StepCase {
  double frameDelta;
  float stepLength;
  float scale;
  int frames;
  int totalSteps;
  std::vector<int> firstFrames;  // steps in each of the first frames
};

TEST(Clock, StepsFollowTheAccumulatedScaledTime) {
  // Unused time carries over. At 1/60 s a frame and 0.02 s a step, the first frame has too little
  // for a step, the second reaches 0.033 and runs one, and after six frames (0.1 s, five steps)
  // nothing is left, so the seventh runs none.
  const StepCase cases[] = {
      {1.0 / 60, 0.02f, 1, 6000, 5000, {0, 1, 1, 1, 1, 1, 0, 1, 1, 1, 1, 1}},
      {1.0 / 30, 0.02f, 1, 3000, 5000, {1, 2, 2, 1, 2, 2}},
      {0.02, 0.02f, 1, 1000, 1000, {1, 1, 1, 1}},
      {0.01, 0.02f, 1, 1000, 500, {0, 1, 0, 1}},
      {0.1, 0.02f, 0.5f, 100, 250, {2, 3, 2, 3}},
      {1.0 / 60, 0.02f, 0, 600, 0, {0, 0, 0}},
      // A long frame counts as 0.25 s; what is left of a step carries to the next frame.
      {1.0, 0.02f, 1, 10, 125, {12, 13, 12, 13}},
      {0.5, 0.3f, 1, 10, 10, {1, 1, 1}},  // a step longer than the cap still runs
  };
  for (const StepCase& c : cases) {
    SCOPED_TRACE(::testing::Message()
                 << "delta " << c.frameDelta << ", step " << c.stepLength << ", scale " << c.scale);
    engine::Runtime runtime({.fixedFrameDelta = c.frameDelta});
    runtime.GetClock().stepLength = c.stepLength;
    runtime.GetClock().scale = c.scale;
    const engine::Clock& clock = runtime.GetClock();
    // The cap grows to the step length when that is longer; with 0.25 s a frame, a 0.3 s step
    // could not run in every frame.
    const double cap = std::max(clock.maxStepTime, clock.stepLength);
    auto* counter = engine::SceneObject::Create()->Add<StepCounter>();
    std::vector<int> first;
    for (int frame = 0; frame < c.frames; ++frame) {
      const int before = counter->steps;
      runtime.Frame();
      if (first.size() < c.firstFrames.size()) first.push_back(counter->steps - before);
      // The frame clock and the step clock never drift more than a step apart.
      ASSERT_LE(clock.Delta(), cap + 1e-6);
      // Before the first step lastNow is still -1 and the distance would mean nothing.
      if (counter->steps > 0) {
        ASSERT_GE(clock.FrameNow() - counter->lastNow, -1e-6) << "frame " << frame;
        ASSERT_LT(clock.FrameNow() - counter->lastNow, c.stepLength + 1e-6) << "frame " << frame;
      }
    }
    EXPECT_EQ(first, c.firstFrames);
    EXPECT_EQ(counter->steps, c.totalSteps);
  }
}

TEST(Clock, ALongRealFrameCountsAsTheMostStepTimeOfAFrame) {
  engine::Runtime runtime({.fixedFrameDelta = 0.0});
  // With a fixed delta of 0, frames are measured. This first one adds no time, since FrameNow
  // below equals the second frame's capped share alone.
  runtime.Frame();
  std::this_thread::sleep_for(std::chrono::milliseconds(300));
  runtime.Frame();
  const engine::Clock& clock = runtime.GetClock();
  EXPECT_GE(clock.RealDelta(), 0.3f);
  EXPECT_FLOAT_EQ(clock.Delta(), clock.maxStepTime);
  EXPECT_DOUBLE_EQ(clock.FrameNow(), clock.maxStepTime);
}

TEST(Clock, ScaledTimeStopsAtScaleZeroWhileRealTimeRuns) {
  // The default frame is 1/60 s, so six frames at scale 0.5 add 0.05 s of scaled and 0.1 s of real
  // time.
  engine::Runtime runtime;
  engine::Clock& clock = runtime.GetClock();
  EXPECT_EQ(clock.Frame(), 0);
  clock.scale = 0.5f;
  runtime.RunFrames(6);
  EXPECT_EQ(clock.Frame(), 6);
  EXPECT_DOUBLE_EQ(clock.FrameNow(), 6 / 120.0);
  EXPECT_DOUBLE_EQ(clock.RealNow(), 6 / 60.0);
  EXPECT_FLOAT_EQ(clock.Delta(), 1 / 120.0f);
  EXPECT_FLOAT_EQ(clock.RealDelta(), 1 / 60.0f);

  clock.scale = 0.0f;
  runtime.RunFrames(6);
  EXPECT_DOUBLE_EQ(clock.FrameNow(), 6 / 120.0);
  EXPECT_EQ(clock.Delta(), 0.0f);
  EXPECT_DOUBLE_EQ(clock.RealNow(), 12 / 60.0);

  clock.scale = -1.0f;  // taken as 0
  runtime.Frame();
  EXPECT_DOUBLE_EQ(clock.FrameNow(), 6 / 120.0);
}

}  // namespace
