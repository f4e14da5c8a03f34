#pragma once

#include <array>
#include <cstddef>
#include <string_view>

namespace engine {

/// One step of the picture's cost: the scene's pixels per screen pixel across, the shadow
/// map's side and the multisample count.
struct QualityTier {
  std::string_view name;
  float renderScale;
  int shadowMapSize;
  int samples;
};

/// Highest first; a slow device steps down the list.
inline constexpr std::array<QualityTier, 3> kQualityTiers{{
    {"high", 1.0f, 2048, 4},
    {"medium", 0.8f, 1024, 2},
    {"low", 0.6f, 512, 1},
}};

/// What a device tells about itself before the first frame.
struct DeviceTraits {
  /// Touch is its main input (a phone or tablet).
  bool touchPrimary = false;
  /// Logical processors; 0 when unknown.
  int cores = 0;
};

/// The renderer's quality tier: where a device starts, and stepping down when the measured
/// frame time stays over the budget. It never steps back up by itself, so a device on the
/// edge does not swap tiers back and forth.
class RenderQuality {
 public:
  /// Frames per judgement: the median frame time over this many frames is compared with the
  /// budget.
  static constexpr int kWindow = 90;
  /// Frames longer than this (a level loading, the app coming back) are not counted.
  static constexpr double kHitchMs = 250.0;

  /// The tier a device starts on: a desktop at the top, a phone by its processors.
  static std::size_t StartTier(const DeviceTraits& device);

  /// Starts on `tier` (clamped to the list) with no frames measured.
  void Start(std::size_t tier);
  /// Whether measured frames may step the tier down (off by default: a fixed tier keeps
  /// screenshots and tests at the screen's own size).
  bool adaptive = false;
  /// Frame time the game aims at, milliseconds (60 frames a second, with a little slack).
  double budgetMs = 1000.0 / 60.0 * 1.2;

  /// Counts one frame of `milliseconds`; true when that stepped the tier down.
  bool Observe(double milliseconds);

  std::size_t TierIndex() const { return tier_; }
  const QualityTier& Current() const { return kQualityTiers[tier_]; }

 private:
  std::size_t tier_ = 0;
  std::array<float, kWindow> frames_{};
  int count_ = 0;
};

}  // namespace engine
