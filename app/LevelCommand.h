#pragma once

#include "app/CommandLine.h"

namespace app {

/// `puffball level INDEX [--seed S] [--assets DIR]`: builds level INDEX headless the way
/// warm-up does and prints each section (template, difficulty, world start and end), the
/// enemies spawned in it and the low ground's height. The same seed prints the same level.
/// Without `--data-dir` it reads and writes no saved data (a folder of its own, removed after).
/// Returns 0, or 2 when the content is bad (its problems go to stderr).
int PrintLevel(const LaunchOptions& options);

}  // namespace app
