#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/assets/Asset.h"
#include "engine/assets/EngineType.h"
#include "engine/math/Math.h"
#include "engine/ui/Texture.h"

namespace engine::ui {

/// An image for the UI: a PNG file (loaded with `{"asset": "ui/Coin.png"}`), or a built-in
/// shape named by a `*.asset.json` (`{"type": "Sprite", "builtIn": "RoundedRect"}`). Owned by
/// the asset database, or process-wide for the built-ins.
class Sprite final : public Asset {
  ENGINE_TYPE(Sprite)

 public:
  /// Names `builtIn` accepts.
  static constexpr std::string_view kWhite = "White";
  static constexpr std::string_view kRoundedRect = "RoundedRect";

  /// A plain white square: what an image without a sprite draws.
  static const Sprite& White();
  /// A white rounded rectangle with antialiased corners and its border set for nine-slicing.
  static const Sprite& RoundedRect();
  /// Decodes PNG bytes (stb_image); null with `error` set when they are not a usable image.
  static std::unique_ptr<Sprite> FromPng(std::string_view bytes, std::string& error);
  /// A sprite from RGBA8 pixels, rows from the top.
  static std::unique_ptr<Sprite> FromPixels(int width, int height, std::vector<std::uint8_t> rgba,
                                            Vec4 border = Vec4(0.0f));

  /// The pixels; a built-in shape is drawn on first use.
  const Texture& GetTexture() const;
  /// Width and height in pixels.
  Vec2 Size() const;
  /// Nine-slice border in pixels: left, bottom, right, top (a rounded rectangle without one
  /// authored: its corner radius).
  Vec4 Border() const;
  /// The built-in shape this sprite is, or "" for a file.
  const std::string& BuiltIn() const { return builtIn_; }
  /// Whether `name` is a built-in shape ("" counts: none).
  static bool IsBuiltInName(std::string_view name);

 private:
  void Make() const;

  std::string builtIn_;
  Vec4 border_{0.0f};
  mutable Texture texture_;
  mutable bool made_ = false;
};

}  // namespace engine::ui
