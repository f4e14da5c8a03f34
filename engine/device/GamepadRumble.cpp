/*
 * Turns a vibration request into a rumble of both motors of one gamepad, which stays open between
 * calls and is replaced once it is detached.
 */
#include "engine/device/GamepadRumble.h"

#include <SDL.h>

#include <algorithm>

namespace engine {

void GamepadRumble(std::int64_t milliseconds, int amplitude) {
  if (SDL_WasInit(SDL_INIT_GAMECONTROLLER) == 0) return;
  static SDL_GameController* pad = nullptr;
  if (pad && !SDL_GameControllerGetAttached(pad)) {
    SDL_GameControllerClose(pad);
    pad = nullptr;
  }
  for (int i = 0; !pad && i < SDL_NumJoysticks(); ++i)
    if (SDL_IsGameController(i)) pad = SDL_GameControllerOpen(i);
  if (!pad) return;
  // The default strength is the vibrator's own, about three quarters of its range.
  const int strength = amplitude < 0 ? 192 : std::clamp(amplitude, 0, 255);
  // Scales 0–255 to the motors' 16 bits: 192 gives 49344, 255 gives 65535.
  const auto motor = static_cast<Uint16>(strength * 0xFFFF / 255);
  // Durations are held to between 0 and 10 seconds.
  const auto ms = static_cast<Uint32>(std::clamp<std::int64_t>(milliseconds, 0, 10000));
  SDL_GameControllerRumble(pad, motor, motor, ms);
}

}  // namespace engine
