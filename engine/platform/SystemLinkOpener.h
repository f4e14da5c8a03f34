#pragma once

#include <sys/types.h>
#include <string>
#include <vector>

#include "engine/platform/LinkOpener.h"

namespace engine {

/// Opens links with the desktop's opener: `xdg-open URL` started directly with an argument
/// vector (never through a shell), without waiting for it. Finished openers are reaped at the
/// next Open and when this object goes. In the browser, window.open opens the link instead.
class SystemLinkOpener final : public LinkOpener {
 public:
  /// `program` is looked up in PATH; tests give their own.
  explicit SystemLinkOpener(std::string program = "xdg-open");
  ~SystemLinkOpener() override;
  SystemLinkOpener(const SystemLinkOpener&) = delete;
  SystemLinkOpener& operator=(const SystemLinkOpener&) = delete;

  bool Open(const std::string& url) override;

  /// Openers started and not yet seen to end.
  int Running() const { return static_cast<int>(children_.size()); }

 private:
  void Reap();

  std::string program_;
  std::vector<pid_t> children_;
};

}  // namespace engine
