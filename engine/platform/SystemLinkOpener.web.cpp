// The browser's opener: the link opens in a new tab (or the phone's browser) through
// window.open, the URL handed over as a string, never pasted into script text. There are no
// processes to start or reap.
#include "engine/platform/SystemLinkOpener.h"

#include <emscripten.h>

#include <utility>

#include "engine/core/Log.h"

// clang-format off
EM_JS(int, puffball_open_link, (const char* url), {
  if (typeof window === 'undefined' || typeof window.open !== 'function') return 0;
  window.open(UTF8ToString(url), '_blank', 'noopener');
  return 1;
});
// clang-format on

namespace engine {

SystemLinkOpener::SystemLinkOpener(std::string program) : program_(std::move(program)) {}

SystemLinkOpener::~SystemLinkOpener() = default;

bool SystemLinkOpener::Open(const std::string& url) {
  if (!puffball_open_link(url.c_str())) {
    Log::Error("Cannot open link " + url + ": no browser window");
    return false;
  }
  return true;
}

void SystemLinkOpener::Reap() {}

}  // namespace engine
