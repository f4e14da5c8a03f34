#pragma once

#include <string>
#include <vector>

#include "engine/platform/LinkOpener.h"

namespace engine {

/// Keeps every link it is asked to open, in order, and opens nothing: for tests.
class RecordingLinkOpener final : public LinkOpener {
 public:
  bool Open(const std::string& url) override {
    opened.push_back(url);
    return true;
  }
  std::vector<std::string> opened;
};

}  // namespace engine
