#pragma once

#include "app/CommandLine.h"

namespace app {

/// Runs what the options ask for; returns the process exit code.
int Launch(const LaunchOptions& options);

}  // namespace app
