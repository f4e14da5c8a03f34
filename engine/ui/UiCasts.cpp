/*
 * Tells which UI base classes a component has, remembering the answer per concrete type.
 * UiCasts::Of asks KindsOf for a bit mask and turns each set bit into a typed pointer. The first
 * component of a type pays for the dynamic casts; later ones cost a table probe.
 */
#include "engine/ui/UiCasts.h"

#include <cstddef>
#include <typeinfo>

#include "engine/ui/Canvas.h"
#include "engine/ui/Group.h"
#include "engine/ui/Visual.h"

namespace engine::ui {
namespace {

enum : std::uint8_t { kVisual = 1, kGroup = 2, kCanvas = 4 };

struct Entry {
  const std::type_info* type;
  std::uint8_t kinds;
};

// Few component types exist: an open-addressed table keyed by the type's address.
constexpr std::size_t kSlots = 256;
Entry table[kSlots];

std::uint8_t KindsOf(Component* component) {
  const std::type_info* type = &typeid(*component);
  // The shift drops the low address bits: 0x1230 becomes 0x123, or 291, which lands in slot 35.
  std::size_t slot = (reinterpret_cast<std::uintptr_t>(type) >> 4) % kSlots;
  for (std::size_t probe = 0; probe < kSlots; ++probe, slot = (slot + 1) % kSlots) {
    if (table[slot].type == type) return table[slot].kinds;
    // Entries are never removed, so reaching an empty slot proves the type is new.
    if (table[slot].type) continue;
    std::uint8_t kinds = 0;
    if (dynamic_cast<Visual*>(component)) kinds |= kVisual;
    if (dynamic_cast<Group*>(component)) kinds |= kGroup;
    if (dynamic_cast<Canvas*>(component)) kinds |= kCanvas;
    table[slot] = {type, kinds};
    return kinds;
  }
  // A full table (never in practice): ask the casts every time.
  return (dynamic_cast<Visual*>(component) ? kVisual : 0) |
         (dynamic_cast<Group*>(component) ? kGroup : 0) |
         (dynamic_cast<Canvas*>(component) ? kCanvas : 0);
}

}  // namespace

UiCasts UiCasts::Of(Component* component) {
  UiCasts casts;
  const std::uint8_t kinds = KindsOf(component);
  // The bit came from a successful dynamic_cast on this concrete type, so static_cast suffices.
  if (kinds & kVisual) casts.visual = static_cast<Visual*>(component);
  if (kinds & kGroup) casts.group = static_cast<Group*>(component);
  if (kinds & kCanvas) casts.canvas = static_cast<Canvas*>(component);
  return casts;
}

}  // namespace engine::ui
