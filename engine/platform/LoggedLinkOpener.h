#pragma once

#include <string>

#include "engine/core/Log.h"
#include "engine/platform/LinkOpener.h"

namespace engine {

/// The opener of runs without a desktop (headless, tests by default): logs "Opening link URL"
/// and opens nothing.
class LoggedLinkOpener final : public LinkOpener {
 public:
  bool Open(const std::string& url) override {
    Log::Info("Opening link " + url);
    return true;
  }
};

}  // namespace engine
