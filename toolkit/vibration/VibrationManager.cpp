/*
 * Turns a request for haptic feedback into a one-shot pulse on the Android vibrator, or drops it.
 * A request passes the enabled switch, then a rate limit measured in game time, and only then
 * picks the length and amplitude for its strength. Settings and the record of the last pulse share
 * one State, fetched from engine::Services on each call.
 */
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
  // Reached only by a value outside the three enumerators; Vibrate likewise gives such a value the
  // small pulse.
  return "SMALL";
}

void VibrationManager::Vibrate(VibrationType type) {
  State& s = engine::Services::Of<State>();
  if (!s.enabled) {
    if (s.logEnabled) engine::Log::Info("Vibration disabled");
    return;
  }
  const float now = FrameTime();
  const float elapsed = now - s.lastVibrationFrameTime;
  // Both conditions must hold, so a stronger request cuts through at once. With the default 0.1
  // delay, after MEDIUM at 2.00 a SMALL at 2.05 is dropped but a BIG at 2.05 plays.
  if (elapsed < s.minDelay && s.lastVibrationType >= type) {
    if (s.logEnabled) {
      // A beam hitting every step asks many times a second: the line is built on the stack.
      fmt::basic_memory_buffer<char, 160> line;
      fmt::format_to(std::back_inserter(line),
                     "Vibration ignored (lower or equal type {0} / {1} and delay not done {2}) ",
                     Name(type), Name(s.lastVibrationType), elapsed);
      engine::Log::Info(std::string_view(line.data(), line.size()));
    }
    return;
  }
  // Dropped requests return before this point, so they don't extend the delay and a steady stream
  // still pulses.
  s.lastVibrationFrameTime = now;
  s.lastVibrationType = type;
  std::int64_t duration = s.androidSmallLen;
  int amplitude = s.androidSmallAmplitude;
  if (type == VibrationType::BIG) {
    duration = s.androidBigLen;
    amplitude = s.androidBigAmplitude;
  } else if (type == VibrationType::MEDIUM) {
    duration = s.androidMediumLen;
    amplitude = s.androidMediumAmplitude;
  }
  AndroidVibrationManager::CreateOneShot(duration, amplitude);
  if (s.logEnabled) {
    fmt::basic_memory_buffer<char, 32> line;
    fmt::format_to(std::back_inserter(line), "Vibrate {}", Name(type));
    engine::Log::Info(std::string_view(line.data(), line.size()));
  }
}

}  // namespace Varn::LumoToolkit::Vibration

ENGINE_FIELDS(Varn::LumoToolkit::Vibration::VibrationManager, engine::Component) {}
