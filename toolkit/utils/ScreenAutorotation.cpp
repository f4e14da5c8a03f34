/*
 * Copies the device's rotation setting to the engine's screen flags whenever focus is gained. The
 * setting is read through a chain of bridge calls: player class, activity, content resolver, then
 * the system settings class. The handles obtained on the way are held by a guard for the length of
 * one query.
 */
#include "toolkit/utils/ScreenAutorotation.h"

#include "engine/assets/TypeRegistry.h"

#include <string>
#include <variant>

#include "engine/platform/NativeBridge.h"
#include "engine/platform/Screen.h"

namespace Varn::LumoToolkit {
namespace {

// Releases the handles of one query, whatever the bridge throws.
struct HandleGuard {
  // One slot for each Keep call in DeviceAutoRotationIsOn. A fifth handle would be returned but
  // not recorded, so the array and the bound in Keep must grow with the query.
  engine::NativeHandle handles[4]{};
  int count = 0;
  engine::NativeHandle Keep(engine::NativeHandle handle) {
    if (count < 4) handles[count++] = handle;
    return handle;
  }
  ~HandleGuard() {
    while (count > 0) engine::NativeBridge::Release(handles[--count]);
  }
};

// Rejects both an answer of another type and a null handle, so later calls get a usable object.
engine::NativeHandle AsHandle(const engine::NativeValue& value, const char* what) {
  if (const auto* handle = std::get_if<engine::NativeHandle>(&value); handle && *handle)
    return *handle;
  throw engine::NativeBridgeError(std::string(what) + " gave no object");
}

}  // namespace

void ScreenAutorotation::OnAppFocused(bool focused) {
  if (focused) ToggleAutoRotation();
}

void ScreenAutorotation::ToggleAutoRotation() {
  // Read before any flag is set: if the bridge throws, the screen keeps its previous settings.
  const bool on = DeviceAutoRotationIsOn();
  engine::Screen::SetAutorotateToPortrait(on);
  engine::Screen::SetAutorotateToPortraitUpsideDown(on);
  engine::Screen::SetAutorotateToLandscapeLeft(on);
  engine::Screen::SetAutorotateToLandscapeRight(on);
  engine::Screen::SetOrientation(engine::ScreenOrientation::AUTO_ROTATION);
}

bool ScreenAutorotation::DeviceAutoRotationIsOn() {
  using engine::NativeBridge;
  // Declared before the first lookup, so a throw at any later step still releases what was kept.
  HandleGuard guard;
  const engine::NativeHandle player =
      guard.Keep(NativeBridge::FindClass(NativeBridge::kPlayerClass));
  const engine::NativeHandle activity =
      guard.Keep(AsHandle(NativeBridge::GetStatic(player, "currentActivity"), "currentActivity"));
  const engine::NativeHandle resolver = guard.Keep(
      AsHandle(NativeBridge::Call(activity, "getContentResolver", {}), "getContentResolver"));
  const engine::NativeHandle settings =
      guard.Keep(NativeBridge::FindClass("android.provider.Settings$System"));
  const engine::NativeValue answer = NativeBridge::CallStatic(
      settings, "getInt", {resolver, std::string("accelerometer_rotation")});
  // An answer that is not a 32-bit integer counts as off.
  const auto* value = std::get_if<std::int32_t>(&answer);
  return value && *value == 1;
}

}  // namespace Varn::LumoToolkit

ENGINE_FIELDS(Varn::LumoToolkit::ScreenAutorotation, engine::Component) {}
