#pragma once

namespace engine {

/// The social service. Only its initialisation exists: the game starts it and calls nothing
/// else.
class Social {
 public:
  Social() = delete;

  /// Starts the service without callbacks; one log line.
  static void Init();
};

}  // namespace engine
