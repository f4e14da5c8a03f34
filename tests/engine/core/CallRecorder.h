#pragma once

#include <algorithm>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/Component.h"

namespace testutil {

/// The calls components made, in order, as "tag.Call".
using CallLog = std::vector<std::string>;

/// A log written as one string of space-separated entries.
inline CallLog Calls(const std::string& entries) {
  CallLog out;
  std::size_t at = 0;
  while (at < entries.size()) {
    const std::size_t end = std::min(entries.find(' ', at), entries.size());
    if (end > at) out.push_back(entries.substr(at, end - at));
    at = end + 1;
  }
  return out;
}

/// Records every lifecycle call it gets into a shared log; `hooks` run after the call is
/// recorded, keyed by the call's name, so a test can act from inside any call.
class CallRecorder : public engine::Component {
 public:
  CallRecorder(CallLog& log, std::string tag) : log_(&log), tag_(std::move(tag)) {}

  /// Runs `hook` whenever `call` is made.
  void On(std::string call, std::function<void()> hook) {
    hooks_.emplace_back(std::move(call), std::move(hook));
  }

  const std::string& Tag() const { return tag_; }

  void OnCreate() override { Record("OnCreate"); }
  void OnEnabled() override { Record("OnEnabled"); }
  void OnStart() override { Record("OnStart"); }
  void OnStep() override { Record("OnStep"); }
  void OnFrame() override { Record("OnFrame"); }
  void OnAfterFrame() override { Record("OnAfterFrame"); }
  void OnDisabled() override { Record("OnDisabled"); }
  void OnDestroyed() override { Record("OnDestroyed"); }

 private:
  void Record(const char* call) {
    log_->push_back(tag_ + "." + call);
    for (std::size_t i = 0; i < hooks_.size(); ++i)
      if (hooks_[i].first == call) hooks_[i].second();
  }

  CallLog* log_;
  std::string tag_;
  std::vector<std::pair<std::string, std::function<void()>>> hooks_;
};

}  // namespace testutil
