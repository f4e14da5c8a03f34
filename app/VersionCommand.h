#pragma once

namespace app {

/// `puffball --version`: prints the full debug version of the build. Returns the exit code.
int PrintVersion();

}  // namespace app
