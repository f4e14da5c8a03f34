/*
 * Calls the simulated device behind NativeBridge by class, method and field name and checks
 * values, errors and records. Handles from FindClass lead to objects through GetStatic, Call and
 * CallStatic, and Release gives their ids back for reuse. Settings, the rumble handler, the
 * history and the counts are static state of the bridge, so a test sets the SDK level before the
 * lookups that depend on it. Failed calls throw NativeBridgeError, while a bad Release is only
 * logged.
 */
#include "engine/platform/NativeBridge.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Log.h"

namespace {

using engine::NativeBridge;
using engine::NativeBridgeError;
using engine::NativeHandle;
using engine::NativeValue;

// Goes the way game code would on a device: player class, its current activity, then the system
// service by name. std::get throws if a step answers with another type, so a broken step ends the
// test here. The caller owns the handle it gets back.
NativeHandle Vibrator() {
  const NativeHandle player = NativeBridge::FindClass(NativeBridge::kPlayerClass);
  const auto activity = std::get<NativeHandle>(NativeBridge::GetStatic(player, "currentActivity"));
  return std::get<NativeHandle>(
      NativeBridge::Call(activity, "getSystemService", {std::string("vibrator")}));
}

TEST(NativeBridge, NamesTheDeviceDoesNotKnowRaiseErrorsNamingThem) {
  engine::LogCapture log(true);
  // Level 25 is the last one without VibrationEffect and hasAmplitudeControl, which two of the
  // cases below rely on.
  NativeBridge::Settings().sdkInt = 25;
  const NativeHandle vibrator = Vibrator();
  // A vibrator let go, whose id a class has taken since.
  const NativeHandle released = Vibrator();
  NativeBridge::Release(released);
  const NativeHandle reused = NativeBridge::FindClass("android.os.Build$VERSION");
  // The "released handle" case proves something only if the id really has a new owner, so the test
  // stops here if it was not reused.
  ASSERT_EQ(reused.id, released.id);
  struct Case {
    const char* what;
    std::function<void()> call;
    std::string named;
  };
  // The calls are stored and run later, one by one. Those that capture do so by reference, which
  // holds because the handles live until the test ends. Each error text must contain the third
  // entry, so that a log reader can tell which name or handle was at fault.
  const std::vector<Case> cases = {
      {"unknown class", [] { (void)NativeBridge::FindClass("android.os.Nothing"); },
       "android.os.Nothing"},
      {"effects before SDK 26", [] { (void)NativeBridge::FindClass("android.os.VibrationEffect"); },
       "android.os.VibrationEffect"},
      {"unknown static field",
       [] {
         (void)NativeBridge::GetStatic(NativeBridge::FindClass("android.os.Build$VERSION"),
                                       "CODENAME");
       },
       "CODENAME"},
      {"unknown method", [&] { (void)NativeBridge::Call(vibrator, "buzz", {}); }, "buzz"},
      {"amplitude control before SDK 26",
       [&] { (void)NativeBridge::Call(vibrator, "hasAmplitudeControl", {}); },
       "hasAmplitudeControl"},
      {"wrong argument type",
       [&] { (void)NativeBridge::Call(vibrator, "vibrate", {std::string("long")}); }, "vibrate"},
      {"released handle", [&] { (void)NativeBridge::Call(released, "cancel", {}); },
       "released#" + std::to_string(released.id)},
      {"handle never made", [] { (void)NativeBridge::Call(NativeHandle{9999}, "cancel", {}); },
       "#9999"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    try {
      c.call();
      // Reached only if the call did not throw. It records a failure without leaving the loop, so
      // the remaining cases still run.
      ADD_FAILURE() << "no error";
    } catch (const NativeBridgeError& e) {
      EXPECT_NE(std::string(e.what()).find(c.named), std::string::npos) << e.what();
    }
  }
}

// A released id is soon reused; the old handle must not reach the object that has it now.
TEST(NativeBridge, AStaleHandleIsAnErrorAndNeverTheNewObject) {
  engine::LogCapture log(true);
  const NativeHandle old = NativeBridge::FindClass("android.os.Build$VERSION");
  NativeBridge::Release(old);
  const NativeHandle fresh = NativeBridge::FindClass("android.os.Build$VERSION");
  ASSERT_EQ(fresh.id, old.id);
  // The ids are equal and the handles are not, so comparing handles takes in more than the id.
  // Code that compared ids alone would take the old handle for the new object.
  EXPECT_NE(fresh, old);
  const std::string named = "released#" + std::to_string(old.id);

  try {
    (void)NativeBridge::GetStatic(old, "SDK_INT");
    ADD_FAILURE() << "a stale handle answered as the new object";
  } catch (const NativeBridgeError& e) {
    EXPECT_NE(std::string(e.what()).find(named), std::string::npos) << e.what();
  }

  // Releasing it again is an error naming it, and the new object stays.
  const int live = NativeBridge::LiveHandles();
  // Emptied so that the count below sees only the second release.
  log.Clear();
  // Unlike a call through a stale handle, this does not throw: it logs one error and leaves the
  // live count alone.
  NativeBridge::Release(old);
  EXPECT_EQ(NativeBridge::LiveHandles(), live);
  EXPECT_EQ(log.CountLevel(engine::LogLevel::Error), 1);
  EXPECT_TRUE(log.HasContaining(engine::LogLevel::Error, named));
  // This test sets no SDK level, so it needs to start with 30 and not with the 25 an earlier test
  // chose.
  EXPECT_EQ(std::get<std::int32_t>(NativeBridge::GetStatic(fresh, "SDK_INT")), 30);
  NativeBridge::Release(fresh);
  EXPECT_EQ(NativeBridge::LiveHandles(), live - 1);
}

TEST(NativeBridge, SimulatesTheVibratorAndRecordsEveryCall) {
  engine::LogCapture log(true);
  std::vector<std::pair<std::int64_t, int>> rumbles;
  NativeBridge::SetRumbleHandler(
      [&](std::int64_t ms, int amplitude) { rumbles.emplace_back(ms, amplitude); });
  NativeBridge::Settings().sdkInt = 30;
  const NativeHandle version = NativeBridge::FindClass("android.os.Build$VERSION");
  EXPECT_EQ(std::get<std::int32_t>(NativeBridge::GetStatic(version, "SDK_INT")), 30);
  NativeBridge::Release(version);

  const NativeHandle vibrator = Vibrator();
  const NativeHandle effects = NativeBridge::FindClass("android.os.VibrationEffect");
  EXPECT_EQ(std::get<std::int32_t>(NativeBridge::GetStatic(effects, "DEFAULT_AMPLITUDE")), -1);
  // A single pulse of 25 ms at strength 64, which the handler must receive as {25, 64}.
  const auto shot = std::get<NativeHandle>(
      NativeBridge::CallStatic(effects, "createOneShot", {std::int64_t{25}, std::int32_t{64}}));
  (void)NativeBridge::Call(vibrator, "vibrate", {shot});
  // The timings alternate between off and on, and -1 means no repeat. The handler gets one rumble
  // for the whole pattern: 0 + 40 + 60 = 100 ms, with amplitude -1, the default, because the
  // waveform names no strength.
  const auto wave = std::get<NativeHandle>(NativeBridge::CallStatic(
      effects, "createWaveform", {std::vector<std::int64_t>{0, 40, 60}, std::int32_t{-1}}));
  (void)NativeBridge::Call(vibrator, "vibrate", {wave});
  (void)NativeBridge::Call(vibrator, "cancel", {});
  EXPECT_EQ(rumbles, (std::vector<std::pair<std::int64_t, int>>{{25, 64}, {100, -1}}));
  // Two vibrate calls were made. The cancel sets the flag but does not add to the count.
  EXPECT_EQ(NativeBridge::LastVibration().count, 2);
  EXPECT_TRUE(NativeBridge::LastVibration().cancelled);

  // A bad argument is refused as the device would, and the history says so.
  EXPECT_THROW(
      (void)NativeBridge::CallStatic(effects, "createOneShot", {std::int64_t{25}, std::int32_t{0}}),
      NativeBridgeError);

  const std::vector<std::string> history = NativeBridge::History();
  // The checks below index from both ends of the history, so a short one must stop the test first.
  ASSERT_GE(history.size(), 4u);
  EXPECT_EQ(history[0], "class android.os.Build$VERSION -> android.os.Build$VERSION#" +
                            std::to_string(version.id));
  EXPECT_EQ(history[1],
            "static android.os.Build$VERSION#" + std::to_string(version.id) + ".SDK_INT -> 30");
  // The cancel comes second to last because the refused createOneShot was recorded after it: a
  // failed call takes its place in the history like any other.
  EXPECT_NE(history[history.size() - 2].find(".cancel()"), std::string::npos);
  EXPECT_NE(history.back().find("createOneShot(25, 0) failed: IllegalArgumentException"),
            std::string::npos);
  // Every recorded call writes one debug line, the failed one included, so the two counts have to
  // agree.
  EXPECT_EQ(log.CountLevel(engine::LogLevel::Debug), NativeBridge::CallCount());

  // The rotation setting, as the screen helpers read it.
  NativeBridge::Settings().autoRotation = false;
  const NativeHandle player = NativeBridge::FindClass(NativeBridge::kPlayerClass);
  const auto activity = std::get<NativeHandle>(NativeBridge::GetStatic(player, "currentActivity"));
  const auto resolver =
      std::get<NativeHandle>(NativeBridge::Call(activity, "getContentResolver", {}));
  const NativeHandle settings = NativeBridge::FindClass("android.provider.Settings$System");
  // The setting comes back as an integer, 0 for off, and not as a bool.
  EXPECT_EQ(std::get<std::int32_t>(NativeBridge::CallStatic(
                settings, "getInt", {resolver, std::string("accelerometer_rotation")})),
            0);
}

TEST(NativeBridge, TheHistoryKeepsTheLastCallsAndReleasedHandlesAreReused) {
  engine::LogCapture log(true);
  // Live handles are compared with the number at the start, so handles still held from elsewhere
  // do not matter.
  const int before = NativeBridge::LiveHandles();
  for (int i = 0; i < NativeBridge::kHistorySize + 10; ++i)
    NativeBridge::Release(NativeBridge::FindClass("android.os.Build$VERSION"));
  EXPECT_EQ(NativeBridge::LiveHandles(), before);
  // Each round makes one lookup and one release, yet the count rises by one: releases are not
  // counted as calls. The exact number also needs the count to stand at zero when the test begins.
  EXPECT_EQ(NativeBridge::CallCount(), NativeBridge::kHistorySize + 10);
  // The count goes on past the limit while the history stays at its size, so the ten oldest
  // entries are gone by now.
  EXPECT_EQ(NativeBridge::History().size(), static_cast<std::size_t>(NativeBridge::kHistorySize));
}

}  // namespace
