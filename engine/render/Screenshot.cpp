/*
 * Checks a picture's size and writes it as a PNG, and names the files of a series.
 */
#include "engine/render/Screenshot.h"

#include <stb_image_write.h>

#include <fmt/format.h>

#include <system_error>

namespace engine {

bool Screenshot::WritePng(const std::filesystem::path& path, int width, int height,
                          std::span<const std::uint8_t> pixels, std::string& error) {
  // Widened before multiplying, so large sizes do not overflow int; a 2×2 picture needs 16 bytes.
  if (width <= 0 || height <= 0 ||
      pixels.size() < static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 4) {
    error = fmt::format("{}: no picture to write", path.string());
    return false;
  }
  std::error_code ec;
  if (path.has_parent_path()) std::filesystem::create_directories(path.parent_path(), ec);
  // Still clear when the path has no parent or the folder already exists.
  if (ec) {
    error = fmt::format("{}: cannot make the folder: {}", path.string(), ec.message());
    return false;
  }
  if (!stbi_write_png(path.c_str(), width, height, 4, pixels.data(), width * 4)) {
    error = fmt::format("{}: cannot write the PNG file", path.string());
    return false;
  }
  return true;
}

std::filesystem::path Screenshot::SeriesFile(const std::filesystem::path& folder,
                                             std::int64_t frame) {
  // Zero padding keeps names in frame order up to frame 999999.
  return folder / fmt::format("frame_{:06}.png", frame);
}

}  // namespace engine
