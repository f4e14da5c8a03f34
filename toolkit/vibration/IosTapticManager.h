#pragma once

namespace Varn::LumoToolkit::Vibration {

/// Kinds of impact feedback of the iOS taptic engine.
enum class ImpactFeedback : int { Light = 0, Medium = 1, Heavy = 2 };
/// Kinds of notification feedback of the iOS taptic engine.
enum class NotificationFeedback : int { Success = 0, Warning = 1, Error = 2 };

/// The iOS taptic engine. Only an iOS build has the native functions behind it; everywhere else
/// every operation does nothing and the support query answers false.
class IosTapticManager {
 public:
  static void Notification(NotificationFeedback feedback);
  static void Impact(ImpactFeedback feedback);
  static void Selection();
  static bool IsSupport();

  IosTapticManager() = delete;

 private:
  static void _lumoTapticNotification(int type);
  static void _lumoTapticImpact(int style);
  static void _lumoTapticSelection();
  static bool _lumoTapticIsSupport();
};

}  // namespace Varn::LumoToolkit::Vibration
