#include "toolkit/vibration/VibrationManager.h"

#include "engine/assets/TypeRegistry.h"

#include <iterator>

#include <fmt/format.h>

#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "toolkit/vibration/AndroidVibrationManager.h"

namespace Varn::LumoToolkit::Vibration {

namespace {

// Scaled game seconds at the start of the current frame; 0 outside a runtime.
float FrameTime() {
  engine::Runtime* runtime = engine::Runtime::Current();
  return runtime ? static_cast<float>(runtime->GetClock().FrameNow()) : 0.0f;
}

}  // namespace

const char* VibrationManager::Name(VibrationType type) {
  switch (type) {
    case VibrationType::SMALL:
      return "SMALL";
    case VibrationType::MEDIUM:
      return "MEDIUM";
    case VibrationType::BIG:
      return "BIG";
  }
  return "SMALL";
}

void VibrationManager::Vibrate(VibrationType type) {
  if (!Enabled) {
    if (LogEnabled) engine::Log::Info("Vibration disabled");
    return;
  }
  const float now = FrameTime();
  const float elapsed = now - lastVibrationFrameTime;
  if (elapsed < MinDelay && lastVibrationType >= type) {
    if (LogEnabled) {
      // A beam hitting every step asks many times a second: the line is built on the stack.
      fmt::basic_memory_buffer<char, 160> line;
      fmt::format_to(std::back_inserter(line),
                     "Vibration ignored (lower or equal type {0} / {1} and delay not done {2}) ",
                     Name(type), Name(lastVibrationType), elapsed);
      engine::Log::Info(std::string_view(line.data(), line.size()));
    }
    return;
  }
  lastVibrationFrameTime = now;
  lastVibrationType = type;
  std::int64_t duration = AndroidSmallLen;
  int amplitude = AndroidSmallAmplitude;
  if (type == VibrationType::BIG) {
    duration = AndroidBigLen;
    amplitude = AndroidBigAmplitude;
  } else if (type == VibrationType::MEDIUM) {
    duration = AndroidMediumLen;
    amplitude = AndroidMediumAmplitude;
  }
  AndroidVibrationManager::CreateOneShot(duration, amplitude);
  if (LogEnabled) {
    fmt::basic_memory_buffer<char, 32> line;
    fmt::format_to(std::back_inserter(line), "Vibrate {}", Name(type));
    engine::Log::Info(std::string_view(line.data(), line.size()));
  }
}

struct VibrationManager::Scope::Saved {
  bool enabled;
  float minDelay;
  std::int64_t smallLen;
  int smallAmplitude;
  std::int64_t mediumLen;
  int mediumAmplitude;
  std::int64_t bigLen;
  int bigAmplitude;
  bool logEnabled;
  float lastTime;
  VibrationType lastType;
};

VibrationManager::Scope::Scope()
    : saved_(std::make_unique<Saved>(
          Saved{Enabled, MinDelay, AndroidSmallLen, AndroidSmallAmplitude, AndroidMediumLen,
                AndroidMediumAmplitude, AndroidBigLen, AndroidBigAmplitude, LogEnabled,
                lastVibrationFrameTime, lastVibrationType})) {
  Enabled = true;
  MinDelay = 0.1f;
  AndroidSmallLen = 25;
  AndroidSmallAmplitude = 64;
  AndroidMediumLen = 100;
  AndroidMediumAmplitude = 128;
  AndroidBigLen = 300;
  AndroidBigAmplitude = -1;
  LogEnabled = true;
  lastVibrationFrameTime = -1.0f;
  lastVibrationType = VibrationType::SMALL;
}

VibrationManager::Scope::~Scope() {
  const Saved& s = *saved_;
  Enabled = s.enabled;
  MinDelay = s.minDelay;
  AndroidSmallLen = s.smallLen;
  AndroidSmallAmplitude = s.smallAmplitude;
  AndroidMediumLen = s.mediumLen;
  AndroidMediumAmplitude = s.mediumAmplitude;
  AndroidBigLen = s.bigLen;
  AndroidBigAmplitude = s.bigAmplitude;
  LogEnabled = s.logEnabled;
  lastVibrationFrameTime = s.lastTime;
  lastVibrationType = s.lastType;
}

}  // namespace Varn::LumoToolkit::Vibration

ENGINE_FIELDS(Varn::LumoToolkit::Vibration::VibrationManager, engine::Component) {}
