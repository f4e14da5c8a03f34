#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace app {

/// A picture to draw a chart in: anti-aliased lines, discs, rectangles and text in the UI's
/// font (engine::ui::Fonts), written as PNG. Pixel coordinates from the top-left corner, y
/// down, with a pixel's centre at half-integers.
class ChartCanvas {
 public:
  struct Colour {
    std::uint8_t r = 0, g = 0, b = 0;
    friend bool operator==(const Colour&, const Colour&) = default;
  };
  enum class Align { Left, Centre, Right };

  ChartCanvas(int width, int height, Colour background);

  int Width() const { return width_; }
  int Height() const { return height_; }
  /// The colour of pixel (x, y); black outside the picture.
  Colour At(int x, int y) const;

  /// Fills the rectangle from (x0, y0) to (x1, y1), edges anti-aliased.
  void Rectangle(float x0, float y0, float x1, float y1, Colour colour);
  /// A line `thickness` pixels wide with round ends.
  void Line(float x0, float y0, float x1, float y1, float thickness, Colour colour);
  /// A filled disc.
  void Disc(float x, float y, float radius, Colour colour);
  /// Writes `text` at `size` pixels with its baseline at `y`, starting at, centred on or ending
  /// at `x`.
  void Text(std::string_view text, float x, float y, float size, Colour colour,
            Align align = Align::Left);
  /// The width of `text` at `size` pixels.
  static float TextWidth(std::string_view text, float size);

  /// Writes the picture to `path` as PNG; false with the reason in `error`.
  bool WritePng(const std::filesystem::path& path, std::string& error) const;

 private:
  // Blends `colour` into pixel (x, y) by `coverage`, 0 to 1.
  void Blend(int x, int y, Colour colour, float coverage);
  // Covers the pixels of the box [x0, x1) × [y0, y1) by what `coverage(px, py)` says of each
  // pixel's centre.
  template <class Coverage>
  void Cover(float x0, float y0, float x1, float y1, Colour colour, Coverage coverage);

  int width_;
  int height_;
  std::vector<std::uint8_t> rgba_;
};

}  // namespace app
