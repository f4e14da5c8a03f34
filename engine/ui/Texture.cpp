/*
 * Counts texture ids up from 1, leaving 0 unused.
 */
#include "engine/ui/Texture.h"

namespace engine::ui {

std::uint32_t Texture::NextId() {
  static std::uint32_t next = 0;
  return ++next;
}

}  // namespace engine::ui
