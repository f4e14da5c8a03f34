#pragma once

#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace engine {

/// Where the asset database reads files from. Paths are relative to the assets root and use
/// "/" ("templates/Player.template.json").
class AssetSource {
 public:
  virtual ~AssetSource() = default;
  /// The file's bytes, or nothing when there is no such file.
  virtual std::optional<std::string> Read(const std::string& path) const = 0;
  /// Every file below the root, sorted.
  virtual std::vector<std::string> List() const = 0;
  /// The root, for messages.
  virtual std::string Describe() const = 0;
};

/// Files of a folder on disk.
class DirectorySource final : public AssetSource {
 public:
  explicit DirectorySource(std::filesystem::path root) : root_(std::move(root)) {}
  std::optional<std::string> Read(const std::string& path) const override;
  std::vector<std::string> List() const override;
  std::string Describe() const override { return root_.string(); }
  const std::filesystem::path& Root() const { return root_; }

 private:
  std::filesystem::path root_;
};

/// Files held in memory (tests, fuzzing).
class MemorySource final : public AssetSource {
 public:
  /// Adds or replaces a file.
  void Add(std::string path, std::string bytes) { files_[std::move(path)] = std::move(bytes); }
  std::optional<std::string> Read(const std::string& path) const override;
  std::vector<std::string> List() const override;
  std::string Describe() const override { return "(memory)"; }

 private:
  std::map<std::string, std::string> files_;
};

}  // namespace engine
