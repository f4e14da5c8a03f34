/*
 * Prints the build's version on standard output, or returns 1 and prints nothing when there is no
 * version data.
 */
#include "app/VersionCommand.h"

#include <fmt/format.h>

#include "toolkit/utils/VersionUtils.h"

namespace app {

int PrintVersion() {
  const Varn::LumoToolkit::VersionData* version = Varn::LumoToolkit::VersionUtils::GetVersionData();
  if (!version) return 1;
  fmt::print("puffball {}\n", version->GetFullDebugVersion());
  return 0;
}

}  // namespace app
