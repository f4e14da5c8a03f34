#include "toolkit/vibration/VibrationManager.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/core/Services.h"
#include "engine/platform/NativeBridge.h"
#include "toolkit/vibration/AndroidVibrationManager.h"
#include "toolkit/vibration/IosTapticManager.h"

namespace {

using engine::NativeBridge;
using Varn::LumoToolkit::Vibration::VibrationManager;
using Type = VibrationManager::VibrationType;

// A fresh vibration state on a simulated device (each test's own services), with frames of
// 1/16 s so times add up exactly.
class VibrationTest : public testing::Test {
 protected:
  std::vector<std::string> InfoLines() const {
    std::vector<std::string> lines;
    for (const auto& r : log.Records())
      if (r.level == engine::LogLevel::Info) lines.push_back(r.text);
    return lines;
  }
  static std::vector<std::string> BridgeCalls(const engine::LogCapture& capture) {
    std::vector<std::string> lines;
    for (const auto& r : capture.Records())
      if (r.level == engine::LogLevel::Debug) lines.push_back(r.text);
    return lines;
  }

  engine::LogCapture log{true};
  engine::Runtime runtime{engine::RuntimeOptions{1.0 / 16.0}};
};

TEST_F(VibrationTest, TheRateLimitLetsOnlyStrongerRequestsThroughWithinTheDelay) {
  NativeBridge::SetRumbleHandler(nullptr);
  struct Step {
    int frames;  // frames run before the request
    Type type;
    const char* line;
  };
  // Frames start at 0, 1/16, 2/16, ...: the delay of 0.1 s is over after two frames.
  const std::vector<Step> steps = {
      {0, Type::SMALL, "Vibrate SMALL"},  // the first request always plays
      {1, Type::SMALL,
       "Vibration ignored (lower or equal type SMALL / SMALL and delay not done 0.0625) "},
      {0, Type::BIG, "Vibrate BIG"},  // stronger: at once
      {0, Type::BIG, "Vibration ignored (lower or equal type BIG / BIG and delay not done 0) "},
      {0, Type::MEDIUM,
       "Vibration ignored (lower or equal type MEDIUM / BIG and delay not done 0) "},
      {2, Type::SMALL, "Vibrate SMALL"},  // 0.125 s after the BIG
  };
  std::vector<std::string> expected;
  for (const Step& step : steps) {
    runtime.RunFrames(step.frames);
    VibrationManager::Vibrate(step.type);
    expected.push_back(step.line);
  }
  VibrationManager::Enabled = false;
  VibrationManager::Vibrate(Type::BIG);
  expected.push_back("Vibration disabled");
  EXPECT_EQ(InfoLines(), expected);
  EXPECT_EQ(NativeBridge::LastVibration().count, 3);

  // Switched off, nothing moved: back on in the same frame, a SMALL is still limited.
  VibrationManager::Enabled = true;
  VibrationManager::Vibrate(Type::SMALL);
  EXPECT_EQ(InfoLines().back(),
            "Vibration ignored (lower or equal type SMALL / SMALL and delay not done 0) ");
}

TEST_F(VibrationTest, EachSdkLevelGetsItsOwnVibratorCalls) {
  struct Case {
    int sdk;
    std::vector<std::string> calls;  // after the activity and its vibrator are resolved
  };
  // Handles are numbered by the bridge; compare the calls without them.
  auto strip = [](std::string line) {
    for (std::size_t at = line.find('#'); at != std::string::npos; at = line.find('#', at)) {
      std::size_t end = at + 1;
      while (end < line.size() && std::isdigit(static_cast<unsigned char>(line[end]))) ++end;
      line.erase(at, end - at);
    }
    return line;
  };
  const std::vector<Case> cases = {
      {25,
       {"class android.os.Build$VERSION -> android.os.Build$VERSION",
        "static android.os.Build$VERSION.SDK_INT -> 25", "call vibrator.vibrate(300)"}},
      {26,
       {"class android.os.Build$VERSION -> android.os.Build$VERSION",
        "static android.os.Build$VERSION.SDK_INT -> 26",
        "class android.os.VibrationEffect -> android.os.VibrationEffect",
        "static android.os.VibrationEffect.createOneShot(300, -1) -> VibrationEffect",
        "call vibrator.vibrate(VibrationEffect)"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.sdk);
    engine::Services device;  // a device met for the first time
    engine::LogCapture deviceLog(true);
    NativeBridge::Settings().sdkInt = c.sdk;
    VibrationManager::Vibrate(Type::BIG);
    std::vector<std::string> calls;
    for (const std::string& line : BridgeCalls(deviceLog)) calls.push_back(strip(line));
    ASSERT_EQ(calls.size(), c.calls.size() + 3);
    EXPECT_EQ(calls[0], "class org.puffball.engine.GamePlayer -> player");
    EXPECT_EQ(calls[2], "call activity.getSystemService(\"vibrator\") -> vibrator");
    EXPECT_EQ(std::vector<std::string>(calls.begin() + 3, calls.end()), c.calls);
    EXPECT_EQ(NativeBridge::LastVibration().milliseconds, 300);

    // Answers are kept: a second pulse costs the vibrate call alone below 26, and the effect
    // and vibrate calls from 26 on.
    deviceLog.Clear();
    runtime.RunFrames(2);
    VibrationManager::Vibrate(Type::BIG);
    EXPECT_EQ(BridgeCalls(deviceLog).size(), c.sdk < 26 ? 1u : 2u);
    EXPECT_EQ(AndroidVibrationManager::HasAmplituideControl(), c.sdk >= 26);
  }
}

TEST(IosTapticManager, DoesNothingOffIos) {
  using namespace Varn::LumoToolkit::Vibration;
  IosTapticManager::Impact(ImpactFeedback::Heavy);
  IosTapticManager::Notification(NotificationFeedback::Error);
  IosTapticManager::Selection();
  EXPECT_FALSE(IosTapticManager::IsSupport());
}

}  // namespace
