/*
 * Turns layer names into a bit mask once and keeps it until OnEdited clears the flag.
 */
#include "engine/render/NearFade.h"

#include "engine/assets/TypeRegistry.h"

#include "engine/physics/Layers.h"

namespace engine {

std::uint32_t NearFade::LayerMask() const {
  if (!resolved_) {
    mask_ = 0;
    for (const std::string& name : layers) {
      const int index = Layers::Index(name);
      // Index 3 adds 8; a negative index is skipped, since it cannot be shifted by.
      if (index >= 0) mask_ |= 1u << index;
    }
    resolved_ = true;
  }
  return mask_;
}

}  // namespace engine

ENGINE_FIELDS(engine::NearFade, engine::Component) {
  using engine::NearFade;
  t.Field("start", &NearFade::start);
  t.Field("end", &NearFade::end);
  t.Field("layers", &NearFade::layers);
}
