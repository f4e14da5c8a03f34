#pragma once

#include <cstdint>

namespace engine {

/// Rumbles the first connected SDL gamepad for a vibration of `milliseconds` at `amplitude`
/// (0–255, or -1 for the vibrator's default), when SDL's game controller subsystem runs; the
/// native bridge's rumble handler in a windowed run.
void GamepadRumble(std::int64_t milliseconds, int amplitude);

}  // namespace engine
