#include "toolkit/vibration/AndroidVibrationManager.h"

#include "engine/assets/TypeRegistry.h"

#include <stdexcept>

using engine::NativeBridge;
using engine::NativeHandle;
using engine::NativeValue;

namespace {

// The first SDK level with VibrationEffect and amplitude control.
constexpr int kEffectsSdk = 26;

template <class T>
T As(const NativeValue& value, const char* what) {
  if (const T* v = std::get_if<T>(&value)) return *v;
  throw engine::NativeBridgeError(std::string("native bridge: unexpected answer from ") + what);
}

}  // namespace

void AndroidVibrationManager::SetUp() {
  if (setUp) return;
  lumoPlayer = NativeBridge::FindClass(NativeBridge::kPlayerClass);
  currentActivity =
      As<NativeHandle>(NativeBridge::GetStatic(lumoPlayer, "currentActivity"), "currentActivity");
  vibrator = As<NativeHandle>(
      NativeBridge::Call(currentActivity, "getSystemService", {std::string("vibrator")}),
      "getSystemService");
  setUp = true;
}

int AndroidVibrationManager::getSDKInt() {
  if (_sdkInt) return *_sdkInt;
  const NativeHandle version = NativeBridge::FindClass("android.os.Build$VERSION");
  const int sdk = As<std::int32_t>(NativeBridge::GetStatic(version, "SDK_INT"), "SDK_INT");
  _sdkInt = sdk;
  NativeBridge::Release(version);
  return sdk;
}

NativeHandle AndroidVibrationManager::GetVibrationEffectClass() {
  if (!vibrationEffectClass)
    vibrationEffectClass = NativeBridge::FindClass("android.os.VibrationEffect");
  return vibrationEffectClass;
}

int AndroidVibrationManager::GetDefaultAmplitude() {
  if (!defaultAmplitude)
    defaultAmplitude =
        As<std::int32_t>(NativeBridge::GetStatic(GetVibrationEffectClass(), "DEFAULT_AMPLITUDE"),
                         "DEFAULT_AMPLITUDE");
  return *defaultAmplitude;
}

void AndroidVibrationManager::CreateVibrationEffect(std::string_view function,
                                                    std::initializer_list<NativeValue> args) {
  const NativeHandle effect = As<NativeHandle>(
      NativeBridge::CallStatic(GetVibrationEffectClass(), function, args), "VibrationEffect");
  // The effect is used once; releasing it keeps the bridge's table from growing per pulse.
  try {
    NativeBridge::Call(vibrator, "vibrate", {effect});
  } catch (...) {
    NativeBridge::Release(effect);
    throw;
  }
  NativeBridge::Release(effect);
}

void AndroidVibrationManager::OldVibrate(std::int64_t milliseconds) {
  NativeBridge::Call(vibrator, "vibrate", {milliseconds});
}

void AndroidVibrationManager::OldVibrate(const std::vector<std::int64_t>& pattern, int repeat) {
  NativeBridge::Call(vibrator, "vibrate", {pattern, repeat});
}

void AndroidVibrationManager::CreateOneShot(std::int64_t milliseconds, int amplitude) {
  SetUp();
  if (getSDKInt() < kEffectsSdk)
    OldVibrate(milliseconds);
  else
    CreateVibrationEffect("createOneShot", {milliseconds, amplitude});
}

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
  if (!_hasVibrator)
    _hasVibrator = As<bool>(NativeBridge::Call(vibrator, "hasVibrator", {}), "hasVibrator");
  return *_hasVibrator;
}

bool AndroidVibrationManager::HasAmplituideControl() {
  SetUp();
  if (!_hasAmplitudeControl)
    _hasAmplitudeControl =
        getSDKInt() >= kEffectsSdk &&
        As<bool>(NativeBridge::Call(vibrator, "hasAmplitudeControl", {}), "hasAmplitudeControl");
  return *_hasAmplitudeControl;
}

void AndroidVibrationManager::Cancel() {
  SetUp();
  NativeBridge::Call(vibrator, "cancel", {});
}

struct AndroidVibrationManager::Scope::Saved {
  NativeHandle player, activity, vibrator, effectClass;
  bool setUp;
  std::optional<int> defaultAmplitude;
  std::optional<bool> hasVibrator, hasAmplitudeControl;
  std::optional<int> sdkInt;
};

AndroidVibrationManager::Scope::Scope()
    : saved_(std::make_unique<Saved>(Saved{
          lumoPlayer, currentActivity, AndroidVibrationManager::vibrator, vibrationEffectClass,
          setUp, defaultAmplitude, _hasVibrator, _hasAmplitudeControl, _sdkInt})) {
  lumoPlayer = currentActivity = AndroidVibrationManager::vibrator = vibrationEffectClass = {};
  setUp = false;
  defaultAmplitude.reset();
  _hasVibrator.reset();
  _hasAmplitudeControl.reset();
  _sdkInt.reset();
}

AndroidVibrationManager::Scope::~Scope() {
  const Saved& s = *saved_;
  lumoPlayer = s.player;
  currentActivity = s.activity;
  AndroidVibrationManager::vibrator = s.vibrator;
  vibrationEffectClass = s.effectClass;
  setUp = s.setUp;
  defaultAmplitude = s.defaultAmplitude;
  _hasVibrator = s.hasVibrator;
  _hasAmplitudeControl = s.hasAmplitudeControl;
  _sdkInt = s.sdkInt;
}

ENGINE_FIELDS(AndroidVibrationManager, engine::Component) {}
