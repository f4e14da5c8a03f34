/*
 * Follows a pause controller through starting, pausing, the resume countdown and the app's trips
 * to the background. The fixture writes each event into one trace string, and the tests drive the
 * controller by direct calls or app notifications, then compare the trace. Take empties it, so a
 * comparison covers only the events since the previous one.
 */
#include "toolkit/utils/PauseController.h"

#include <gtest/gtest.h>

#include <string>

#include "engine/assets/TypeRegistry.h"
#include "engine/core/Runtime.h"
#include "engine/core/SceneObject.h"
#include "engine/platform/App.h"

namespace toolkit_tests {
namespace {

using Varn::LumoToolkit::PauseController;

// A controller with the authored values set the way the loader sets them, and a trace of its
// events with the Paused flag each listener saw.
class PauseControllerTest : public ::testing::Test {
 protected:
  PauseControllerTest() {
    pause = engine::SceneObject::Create("Pause")->Add<PauseController>();
    pause->onGamePaused.Add([this] { Trace("paused"); });
    pause->onGameResuming.Add([this] { Trace("resuming"); });
    pause->onGameResumed.Add([this] { Trace("resumed"); });
  }

  void Set(int countdown, bool autoResume, bool inEditor = false) {
    const engine::TypeInfo* info = engine::TypeRegistry::Instance().Find<PauseController>();
    info->FindField("resumingCountdown")->As<int>(pause) = countdown;
    info->FindField("autoResume")->As<bool>(pause) = autoResume;
    info->FindField("pauseInEditor")->As<bool>(pause) = inEditor;
  }
  // The "(P)" records the flag at the moment of the event. It shows that "paused" is raised before
  // the flag is set and "resumed" before it is cleared, an order that listeners can observe.
  void Trace(const char* what) {
    trace += std::string(trace.empty() ? "" : " ") + what + (pause->Paused() ? "(P)" : "");
  }
  std::string Take() { return std::exchange(trace, ""); }

  engine::Runtime runtime;
  PauseController* pause = nullptr;
  std::string trace;
};

TEST_F(PauseControllerTest, CountdownRunsInRealTimeWhileGameTimeStands) {
  Set(3, true);
  pause->StartGame();
  runtime.Frame();
  pause->Pause();
  EXPECT_EQ(Take(), "paused");
  EXPECT_TRUE(pause->Paused());
  runtime.GetClock().scale = 0.0f;  // what a listener does

  pause->Resume();
  EXPECT_EQ(Take(), "resuming(P)");
  EXPECT_TRUE(pause->Resuming());
  EXPECT_FLOAT_EQ(pause->ResumingRemainingTime(), 3.0f);
  // 90 frames of 1/60 s take 1.5 s off the countdown, though the game clock's scale is zero. After
  // 89 more, 179 in all, one frame's worth of the 3 s is left.
  runtime.RunFrames(90);
  EXPECT_NEAR(pause->ResumingRemainingTime(), 1.5f, 1e-4);
  runtime.RunFrames(89);
  EXPECT_EQ(Take(), "");
  EXPECT_NEAR(pause->ResumingRemainingTime(), 1.0f / 60.0f, 1e-4);
  runtime.RunFrames(2);  // the first frame more than 3 s later
  EXPECT_EQ(Take(), "resumed(P)");
  EXPECT_FALSE(pause->Paused());
  EXPECT_FALSE(pause->Resuming());
}

// Set is not called, so the controller's defaults apply: Resume finishes within the call, with no
// "resuming" event and no frame run.
TEST_F(PauseControllerTest, ZeroCountdownResumesAtOnce) {
  pause->StartGame();
  pause->Pause();
  pause->Resume();
  EXPECT_EQ(Take(), "paused resumed(P)");
  EXPECT_FALSE(pause->Paused());
}

TEST_F(PauseControllerTest, PauseNeedsAStartedEnabledController) {
  pause->Pause();
  pause->StartGame();
  pause->SetEnabled(false);
  pause->Pause();
  EXPECT_EQ(Take(), "");
  pause->SetEnabled(true);
  pause->Pause();
  // Pausing twice is not filtered out: the second call raises the event again, this time with the
  // flag already set.
  pause->Pause();
  EXPECT_EQ(Take(), "paused paused(P)");
  pause->StopGame();
  EXPECT_FALSE(pause->Paused());
}

TEST_F(PauseControllerTest, BackgroundPausesOnceAndComingBackResumesWhenAsked) {
  Set(2, true);
  runtime.SendAppPaused(true);  // idle: nothing to pause
  runtime.SendAppPaused(false);
  EXPECT_EQ(Take(), "");

  pause->StartGame();
  // Going away is told twice (paused, focus lost), and so is coming back.
  runtime.SendAppPaused(true);
  runtime.SendAppFocused(false);
  EXPECT_EQ(Take(), "paused");
  // Focus is back but the app is still paused. Resuming waits until both conditions have cleared.
  runtime.SendAppFocused(true);
  EXPECT_EQ(Take(), "");  // still paused by the system
  runtime.SendAppPaused(false);
  EXPECT_EQ(Take(), "resuming(P)");
  // Away again during the countdown: the game already counts as paused.
  runtime.SendAppFocused(false);
  runtime.SendAppFocused(true);
  EXPECT_EQ(Take(), "resuming(P)");

  Set(2, false);
  // Starting again also clears the pause left from above, which is why the next "paused" comes
  // without "(P)".
  pause->StartGame();
  runtime.SendAppFocused(false);
  runtime.SendAppFocused(true);
  EXPECT_EQ(Take(), "paused");
  EXPECT_TRUE(pause->Paused());
}

class AuthoringPauseControllerTest : public PauseControllerTest {
 protected:
  // The base constructor has already built the controller when authoring mode is switched on.
  AuthoringPauseControllerTest() { engine::App::SetAuthoring(true); }
};

TEST_F(AuthoringPauseControllerTest, BackgroundIsIgnoredUnlessAsked) {
  Set(0, true);
  pause->StartGame();
  runtime.SendAppPaused(true);
  EXPECT_EQ(Take(), "");
  runtime.SendAppPaused(false);
  // Only the editor option differs from the first round, so it alone accounts for the events that
  // now appear.
  Set(0, true, true);
  runtime.SendAppPaused(true);
  runtime.SendAppPaused(false);
  EXPECT_EQ(Take(), "paused resumed(P)");
}

}  // namespace
}  // namespace toolkit_tests
