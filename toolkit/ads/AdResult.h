#pragma once

#include <functional>

namespace Varn::LumoToolkit::Ads {

/// How a requested ad ended.
enum class AdResult : int { Finished = 0, Skipped = 1, Failed = 2 };

/// Answers one show request, once: when the ad ends, or at once with Failed.
using AdCallback = std::function<void(AdResult)>;

}  // namespace Varn::LumoToolkit::Ads
