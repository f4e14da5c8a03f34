/*
 * Reads content files from a folder on disk or from an in-memory map. Both give an empty optional
 * for an absent file and list paths in sorted order, so callers see a predictable sequence from
 * either.
 */
#include "engine/assets/AssetSource.h"

#include <algorithm>
#include <fstream>
#include <sstream>
#include <system_error>

namespace engine {

std::optional<std::string> DirectorySource::Read(const std::string& path) const {
  std::error_code ec;
  const std::filesystem::path full = root_ / path;
  if (!std::filesystem::is_regular_file(full, ec)) return std::nullopt;
  std::ifstream in(full, std::ios::binary);
  if (!in) return std::nullopt;
  std::ostringstream bytes;
  // Inserting an empty file sets the stream's failbit but still leaves an empty string, so such a
  // file is returned as a value, not as missing.
  bytes << in.rdbuf();
  return std::move(bytes).str();
}

std::vector<std::string> DirectorySource::List() const {
  std::vector<std::string> paths;
  std::error_code ec;
  if (!std::filesystem::is_directory(root_, ec)) return paths;
  // A failed increment ends the walk with the paths found so far.
  for (auto it = std::filesystem::recursive_directory_iterator(root_, ec);
       !ec && it != std::filesystem::recursive_directory_iterator(); it.increment(ec)) {
    if (it->is_regular_file(ec))
      paths.push_back(std::filesystem::relative(it->path(), root_, ec).generic_string());
  }
  std::sort(paths.begin(), paths.end());
  return paths;
}

std::optional<std::string> MemorySource::Read(const std::string& path) const {
  auto it = files_.find(path);
  if (it == files_.end()) return std::nullopt;
  return it->second;
}

std::vector<std::string> MemorySource::List() const {
  std::vector<std::string> paths;
  for (const auto& [path, bytes] : files_) paths.push_back(path);
  return paths;
}

}  // namespace engine
