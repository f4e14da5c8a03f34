#pragma once

#include <array>
#include <cstdint>
#include <initializer_list>
#include <string>
#include <string_view>

namespace engine {

/// The project's layer settings: 32 layer names and which layers collide with which.
struct LayerSettings {
  /// Names by index; an empty name is an unused layer.
  std::array<std::string, 32> names;
  /// Bit b of collisionMasks[a] is set when layers a and b collide (kept symmetric on apply).
  std::array<std::uint32_t, 32> collisionMasks;

  /// The built-in defaults: 0 "Default", 1 "NoQuery", 2 "Ignore Raycast", 5 "UI", 8 "Enemy",
  /// 9 "Player", the rest unnamed; every layer collides with every layer.
  static LayerSettings Defaults();
};

/// The 32 named layers of the project and their collision matrix, shared by every runtime of a
/// session (kept in the current Services object). Main thread only. Starts with
/// LayerSettings::Defaults().
class Layers {
 public:
  /// Number of layers.
  static constexpr int kCount = 32;

  /// Index 0–31 of the layer called `name`, or -1 when no layer has that name.
  static int Index(std::string_view name);
  /// Name of layer `index` (empty for an unused layer or an index outside 0–31).
  static const std::string& Name(int index);
  /// Mask with the bits of the named layers; an unknown name adds nothing and is warned about.
  static std::uint32_t Mask(std::initializer_list<std::string_view> names);
  /// Mask(names...) with the names as separate arguments.
  template <class... N>
  static std::uint32_t Mask(const N&... names) {
    return Mask({std::string_view(names)...});
  }
  /// Every layer but "NoQuery": the mask queries use when none is given.
  static std::uint32_t DefaultQueryMask();

  /// Whether bodies on layers `a` and `b` collide (false for indices outside 0–31).
  static bool Collide(int a, int b);
  /// Mask of the layers that collide with `layer` (0 outside 0–31).
  static std::uint32_t CollisionMask(int layer);
  /// Sets whether layers `a` and `b` collide, both ways. Takes effect for pairs that meet
  /// from now on.
  static void SetCollide(int a, int b, bool collide);

  /// Replaces names and matrix (the project settings asset); the matrix is made symmetric
  /// (a pair collides only when both entries say so) and duplicate names are warned about.
  static void Apply(const LayerSettings& settings);
  /// The current settings.
  static LayerSettings Current();
  /// Back to LayerSettings::Defaults() (tests).
  static void Reset();
};

}  // namespace engine
