/*
 * Drives the Android vibrator through bridge calls, choosing between two Android interfaces by SDK
 * level. From level 26 a VibrationEffect object is built and played; below it the vibrator gets
 * the raw duration or pattern. Public operations here call SetUp first, because the private
 * helpers use the cached vibrator handle without checking it. Handles and answers are kept in one
 * shared State and filled in on demand.
 */
#include "toolkit/vibration/AndroidVibrationManager.h"

#include "engine/assets/TypeRegistry.h"

#include <stdexcept>

using engine::NativeBridge;
using engine::NativeHandle;
using engine::NativeValue;

namespace {

// The first SDK level with VibrationEffect and amplitude control.
constexpr int kEffectsSdk = 26;

AndroidVibrationManager::State& Cached() {
  return engine::Services::Of<AndroidVibrationManager::State>();
}

// Unpacks a bridge answer of the expected type; any other type becomes an exception that names the
// call.
template <class T>
T As(const NativeValue& value, const char* what) {
  if (const T* v = std::get_if<T>(&value)) return *v;
  throw engine::NativeBridgeError(std::string("native bridge: unexpected answer from ") + what);
}

}  // namespace

// Resolves the chain from player class to activity to vibrator service, each step needing the one
// before.
void AndroidVibrationManager::SetUp() {
  State& s = Cached();
  if (s.setUp) return;
  s.lumoPlayer = NativeBridge::FindClass(NativeBridge::kPlayerClass);
  s.currentActivity =
      As<NativeHandle>(NativeBridge::GetStatic(s.lumoPlayer, "currentActivity"), "currentActivity");
  s.vibrator = As<NativeHandle>(
      NativeBridge::Call(s.currentActivity, "getSystemService", {std::string("vibrator")}),
      "getSystemService");
  // Set last, so that a throw in any step above leaves it false and the next operation tries
  // again.
  s.setUp = true;
}

int AndroidVibrationManager::getSDKInt() {
  State& s = Cached();
  if (s.sdkInt) return *s.sdkInt;
  const NativeHandle version = NativeBridge::FindClass("android.os.Build$VERSION");
  const int sdk = As<std::int32_t>(NativeBridge::GetStatic(version, "SDK_INT"), "SDK_INT");
  s.sdkInt = sdk;
  // Only the number is cached, so the class handle is no longer needed.
  NativeBridge::Release(version);
  return sdk;
}

// Call only from SDK level 26 on, where the Android class exists. The handle is kept in State for
// reuse, so callers must not release it.
NativeHandle AndroidVibrationManager::GetVibrationEffectClass() {
  State& s = Cached();
  if (!s.vibrationEffectClass)
    s.vibrationEffectClass = NativeBridge::FindClass("android.os.VibrationEffect");
  return s.vibrationEffectClass;
}

int AndroidVibrationManager::GetDefaultAmplitude() {
  State& s = Cached();
  if (!s.defaultAmplitude)
    s.defaultAmplitude =
        As<std::int32_t>(NativeBridge::GetStatic(GetVibrationEffectClass(), "DEFAULT_AMPLITUDE"),
                         "DEFAULT_AMPLITUDE");
  return *s.defaultAmplitude;
}

// Builds an effect with the named static factory of VibrationEffect and plays it. SetUp must have
// run, and the SDK level must be at least 26.
void AndroidVibrationManager::CreateVibrationEffect(std::string_view function,
                                                    std::initializer_list<NativeValue> args) {
  const NativeHandle effect = As<NativeHandle>(
      NativeBridge::CallStatic(GetVibrationEffectClass(), function, args), "VibrationEffect");
  // The effect is used once; releasing it keeps the bridge's table from growing per pulse.
  try {
    NativeBridge::Call(Cached().vibrator, "vibrate", {effect});
  } catch (...) {
    NativeBridge::Release(effect);
    throw;
  }
  NativeBridge::Release(effect);
}

void AndroidVibrationManager::OldVibrate(std::int64_t milliseconds) {
  NativeBridge::Call(Cached().vibrator, "vibrate", {milliseconds});
}

void AndroidVibrationManager::OldVibrate(const std::vector<std::int64_t>& pattern, int repeat) {
  NativeBridge::Call(Cached().vibrator, "vibrate", {pattern, repeat});
}

void AndroidVibrationManager::CreateOneShot(std::int64_t milliseconds, int amplitude) {
  SetUp();
  // The older call takes no amplitude, so the pulse keeps its length but loses its strength.
  if (getSDKInt() < kEffectsSdk)
    OldVibrate(milliseconds);
  else
    CreateVibrationEffect("createOneShot", {milliseconds, amplitude});
}

// The default amplitude is fetched only on the newer branch, since it is read from the
// VibrationEffect class. The nested call runs SetUp again, which returns at once.
void AndroidVibrationManager::CreateOneShot(std::int64_t milliseconds) {
  SetUp();
  if (getSDKInt() < kEffectsSdk)
    OldVibrate(milliseconds);
  else
    CreateOneShot(milliseconds, GetDefaultAmplitude());
}

void AndroidVibrationManager::CreateWaveform(const std::vector<std::int64_t>& timings, int repeat) {
  SetUp();
  if (getSDKInt() < kEffectsSdk)
    OldVibrate(timings, repeat);
  else
    CreateVibrationEffect("createWaveform", {timings, repeat});
}

void AndroidVibrationManager::CreateWaveform(const std::vector<std::int64_t>& timings,
                                             const std::vector<std::int32_t>& amplitudes,
                                             int repeat) {
  SetUp();
  if (getSDKInt() < kEffectsSdk)
    OldVibrate(timings, repeat);
  else
    CreateVibrationEffect("createWaveform", {timings, amplitudes, repeat});
}

bool AndroidVibrationManager::HasVibrator() {
  SetUp();
  State& s = Cached();
  // Tests whether an answer is stored, not what it is: a cached false is not asked again.
  if (!s.hasVibrator)
    s.hasVibrator = As<bool>(NativeBridge::Call(s.vibrator, "hasVibrator", {}), "hasVibrator");
  return *s.hasVibrator;
}

bool AndroidVibrationManager::HasAmplituideControl() {
  SetUp();
  State& s = Cached();
  // The level test comes first and short-circuits, so hasAmplitudeControl is not called on a
  // system that lacks it. On level 25 the stored answer is false without a bridge call.
  if (!s.hasAmplitudeControl)
    s.hasAmplitudeControl =
        getSDKInt() >= kEffectsSdk &&
        As<bool>(NativeBridge::Call(s.vibrator, "hasAmplitudeControl", {}), "hasAmplitudeControl");
  return *s.hasAmplitudeControl;
}

// Also runs SetUp, so cancelling is valid as the very first operation.
void AndroidVibrationManager::Cancel() {
  SetUp();
  NativeBridge::Call(Cached().vibrator, "cancel", {});
}

ENGINE_FIELDS(AndroidVibrationManager, engine::Component) {}
