#pragma once

#include <cstdint>
#include <filesystem>
#include <span>
#include <string>

namespace engine {

/// PNG files of rendered pictures.
class Screenshot {
 public:
  /// Writes `pixels` (RGBA, top row first, `width`×`height`) to `path` as PNG, creating its
  /// folder. False with the reason in `error`.
  static bool WritePng(const std::filesystem::path& path, int width, int height,
                       std::span<const std::uint8_t> pixels, std::string& error);
  /// The file for frame `frame` in `folder` when writing a series: "frame_000120.png".
  static std::filesystem::path SeriesFile(const std::filesystem::path& folder, std::int64_t frame);
};

}  // namespace engine
