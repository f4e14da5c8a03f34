/*
 * Keeps the layer names and collision matrix in one LayerSettings value that the Layers functions
 * reach through State(), so an edit shows in the next lookup. Names become indices by linear
 * search, and both Mask and DefaultQueryMask build their bits on it. SetCollide and Apply write
 * the matrix symmetric, which lets Collide read just one of a pair's two entries.
 */
#include "engine/physics/Layers.h"

#include <fmt/format.h>

#include "engine/core/Log.h"
#include "engine/core/Services.h"

namespace engine {
namespace {

// The session's layers (see Services).
struct LayerState {
  LayerSettings settings = LayerSettings::Defaults();
};

LayerSettings& State() {
  return Services::Of<LayerState>().settings;
}

bool InRange(int index) {
  return index >= 0 && index < Layers::kCount;
}

}  // namespace

LayerSettings LayerSettings::Defaults() {
  LayerSettings s;
  s.names[0] = "Default";
  s.names[1] = "NoQuery";
  s.names[2] = "Ignore Raycast";
  s.names[5] = "UI";
  s.names[8] = "Enemy";
  s.names[9] = "Player";
  s.collisionMasks.fill(0xFFFFFFFFu);
  return s;
}

int Layers::Index(std::string_view name) {
  // Unused layers have empty names, so without this check an empty name would find layer 3 under
  // the defaults.
  if (name.empty()) return -1;
  const auto& names = State().names;
  for (int i = 0; i < kCount; ++i)
    if (names[i] == name) return i;
  return -1;
}

const std::string& Layers::Name(int index) {
  static const std::string none;
  return InRange(index) ? State().names[index] : none;
}

std::uint32_t Layers::Mask(std::initializer_list<std::string_view> names) {
  std::uint32_t mask = 0;
  for (std::string_view name : names) {
    const int index = Index(name);
    if (index < 0) {
      Log::Warning(fmt::format("No layer is called '{}'", name));
      continue;
    }
    mask |= 1u << index;
  }
  return mask;
}

std::uint32_t Layers::DefaultQueryMask() {
  const int noQuery = Index("NoQuery");
  // With "NoQuery" at index 1 this gives 0xFFFFFFFD; when no layer has the name, no bit is
  // cleared.
  return noQuery < 0 ? 0xFFFFFFFFu : ~(1u << noQuery);
}

bool Layers::Collide(int a, int b) {
  // The range checks must come first: they guard both the array access and the shift.
  return InRange(a) && InRange(b) && (State().collisionMasks[a] >> b & 1u);
}

std::uint32_t Layers::CollisionMask(int layer) {
  return InRange(layer) ? State().collisionMasks[layer] : 0u;
}

void Layers::SetCollide(int a, int b, bool collide) {
  if (!InRange(a) || !InRange(b)) {
    Log::Warning(
        fmt::format("Layer pair ({}, {}) is out of 0-31; collision matrix unchanged", a, b));
    return;
  }
  auto& masks = State().collisionMasks;
  if (collide) {
    masks[a] |= 1u << b;
    masks[b] |= 1u << a;
  } else {
    masks[a] &= ~(1u << b);
    masks[b] &= ~(1u << a);
  }
}

void Layers::Apply(const LayerSettings& settings) {
  LayerSettings applied = settings;
  for (int a = 0; a < kCount; ++a) {
    for (int b = 0; b < kCount; ++b) {
      // A one-sided pair loses its set bit: if 8 lists 9 but 9 does not list 8, bit 9 of mask 8 is
      // cleared.
      const bool both =
          (settings.collisionMasks[a] >> b & 1u) && (settings.collisionMasks[b] >> a & 1u);
      if (!both) applied.collisionMasks[a] &= ~(1u << b);
    }
    // Unused layers share the empty name and would otherwise be reported as duplicates.
    if (applied.names[a].empty()) continue;
    for (int b = 0; b < a; ++b) {
      if (applied.names[b] == applied.names[a]) {
        Log::Warning(fmt::format("Layers {} and {} are both called '{}'; the name finds layer {}",
                                 b, a, applied.names[a], b));
      }
    }
  }
  State() = std::move(applied);
}

LayerSettings Layers::Current() {
  return State();
}

void Layers::Reset() {
  State() = LayerSettings::Defaults();
}

}  // namespace engine
