#pragma once

#include <filesystem>
#include <memory>
#include <vector>

#include "engine/assets/AssetSource.h"
#include "engine/assets/Problem.h"

namespace engine {

/// Loads every asset, template and scene below `root` without running anything, then runs
/// the registered content checks; returns every problem (none: the content is clean). For
/// `puffball --validate [--assets DIR]`: print FormatProblems, exit 0 when clean, else 2.
std::vector<Problem> ValidateAssets(const std::filesystem::path& root);
/// The same over any source.
std::vector<Problem> ValidateAssets(std::unique_ptr<AssetSource> source);

}  // namespace engine
