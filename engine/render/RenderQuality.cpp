/*
 * Picks the starting tier and moves one tier down when the median of a full window of frame times
 * exceeds the budget.
 */
#include "engine/render/RenderQuality.h"

#include <algorithm>

namespace engine {

std::size_t RenderQuality::StartTier(const DeviceTraits& device) {
  if (!device.touchPrimary) return 0;
  if (device.cores >= 8) return 0;
  if (device.cores >= 4) return 1;
  return 2;
}

void RenderQuality::Start(std::size_t tier) {
  tier_ = std::min(tier, kQualityTiers.size() - 1);
  count_ = 0;
}

bool RenderQuality::Observe(double milliseconds) {
  if (!adaptive || milliseconds <= 0.0 || milliseconds > kHitchMs) return false;
  frames_[static_cast<std::size_t>(count_++)] = static_cast<float>(milliseconds);
  if (count_ < kWindow) return false;
  count_ = 0;
  // Index 45 of 90: at least 45 frames must be over budget, so a few slow ones change nothing.
  auto middle = frames_.begin() + kWindow / 2;
  std::nth_element(frames_.begin(), middle, frames_.end());
  if (*middle <= budgetMs || tier_ + 1 >= kQualityTiers.size()) return false;
  ++tier_;
  return true;
}

}  // namespace engine
