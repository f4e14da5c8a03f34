#include "toolkit/vibration/IosTapticManager.h"

#include "engine/platform/App.h"

namespace Varn::LumoToolkit::Vibration {

namespace {

bool OnIos() {
  return engine::App::Platform() == engine::Platform::Ios;
}

}  // namespace

void IosTapticManager::Notification(NotificationFeedback feedback) {
  if (OnIos()) _lumoTapticNotification(static_cast<int>(feedback));
}

void IosTapticManager::Impact(ImpactFeedback feedback) {
  if (OnIos()) _lumoTapticImpact(static_cast<int>(feedback));
}

void IosTapticManager::Selection() {
  if (OnIos()) _lumoTapticSelection();
}

bool IosTapticManager::IsSupport() {
  return OnIos() && _lumoTapticIsSupport();
}

// This build has no taptic engine: the native functions of an iOS build answer nothing here.
void IosTapticManager::_lumoTapticNotification(int) {}
void IosTapticManager::_lumoTapticImpact(int) {}
void IosTapticManager::_lumoTapticSelection() {}
bool IosTapticManager::_lumoTapticIsSupport() {
  return false;
}

}  // namespace Varn::LumoToolkit::Vibration
