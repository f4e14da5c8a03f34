#pragma once

#include <cstdint>

namespace engine {

/// The runtime's clocks. Scaled game time stands still at scale 0; real time always runs.
/// Headless runs advance a fixed frame delta, so runs are reproducible.
class Clock {
 public:
  /// Scaled game seconds at the frame's start; inside OnStep, the physics clock.
  double Now() const { return inStep_ ? stepNow_ : frameNow_; }
  /// Scaled game seconds at the frame's start, wherever it is read.
  double FrameNow() const { return frameNow_; }
  /// The frame's scaled delta in seconds, at most max(maxStepTime, stepLength); inside OnStep,
  /// the step length.
  float Delta() const { return inStep_ ? stepLength : frameDelta_; }
  /// Unscaled seconds since the runtime started, at the frame's start.
  double RealNow() const { return realNow_; }
  /// The frame's unscaled delta in seconds.
  float RealDelta() const { return realDelta_; }
  /// Frames begun since the runtime started (the first frame is 1).
  std::int64_t Frame() const { return frame_; }
  /// True while the runtime runs OnStep and the physics step.
  bool InStep() const { return inStep_; }

  /// Time scale, 0 or more: 0 holds steps and scaled waits. The game's own (a pause screen).
  float scale = 1.0f;
  /// The debugging tools' time scale (the inspector's pause, steps and slider), 0 or more,
  /// applied on top of `scale` so that neither overrides the other.
  float debugScale = 1.0f;
  /// Physics step length in seconds (default 0.02); 0 or less runs no steps.
  float stepLength = 0.02f;
  /// Longest scaled frame delta in seconds (at least one step): a longer frame counts as this
  /// long, so one frame runs this much step time plus what was left of a step before.
  float maxStepTime = 0.25f;

  /// The clock of the current runtime (see Runtime::Current); throws without one.
  static Clock& Current();

 private:
  friend class Runtime;

  double frameNow_ = 0.0;
  double stepNow_ = 0.0;
  double realNow_ = 0.0;
  double accumulator_ = 0.0;
  float frameDelta_ = 0.0f;
  float realDelta_ = 0.0f;
  std::int64_t frame_ = 0;
  bool inStep_ = false;
};

}  // namespace engine
