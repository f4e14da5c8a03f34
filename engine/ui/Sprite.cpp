/*
 * Provides the pixels of UI images, either decoded from PNG, handed over as RGBA, or drawn as a
 * built-in shape. FromPng ends in FromPixels, which marks the sprite as made; a built-in holds
 * only its name until GetTexture has Make draw it, once. Two static initialisers register the PNG
 * loader and a content check on built-in names.
 */
#include "engine/ui/Sprite.h"

#include "engine/assets/TypeRegistry.h"

#include <stb_image.h>

#include <algorithm>
#include <cmath>

#include "engine/assets/AssetDatabase.h"
#include "engine/assets/ContentChecks.h"

namespace engine::ui {
namespace {

// With a radius of 24, a 64-pixel side keeps a straight middle of 16 pixels between the corners.
constexpr int kRoundedSize = 64;
constexpr float kRoundedRadius = 24.0f;

void DrawWhite(Texture& texture) {
  texture.width = texture.height = 4;
  texture.rgba.assign(4 * 4 * 4, 255);
}

// Coverage of a rounded square, four samples per pixel for smooth corners.
void DrawRounded(Texture& texture) {
  const int n = kRoundedSize;
  texture.width = texture.height = n;
  // Starts as opaque white and only alpha is rewritten below, so the edges fade without darkening.
  texture.rgba.assign(static_cast<std::size_t>(n * n * 4), 255);
  const float r = kRoundedRadius;
  for (int y = 0; y < n; ++y) {
    for (int x = 0; x < n; ++x) {
      float covered = 0.0f;
      for (int s = 0; s < 4; ++s) {
        // The samples sit at 0.25 and 0.75 of the pixel both ways; s = 2 is (0.25, 0.75).
        const float px = static_cast<float>(x) + 0.25f + 0.5f * static_cast<float>(s % 2);
        const float py = static_cast<float>(y) + 0.25f + 0.5f * static_cast<float>(s / 2);
        // Clamping to 24..40 finds the nearest point of the inner square, and a sample is covered
        // within r of it. In pixel (0, 0) the first sample is about 33.6 away, so outside; in
        // pixel (0, 32) it is 23.75 away, so inside.
        const float cx = std::clamp(px, r, static_cast<float>(n) - r);
        const float cy = std::clamp(py, r, static_cast<float>(n) - r);
        if ((px - cx) * (px - cx) + (py - cy) * (py - cy) <= r * r) covered += 0.25f;
      }
      // Three samples of four give an alpha of 191.
      texture.rgba[static_cast<std::size_t>((y * n + x) * 4 + 3)] =
          static_cast<std::uint8_t>(std::lround(covered * 255.0f));
    }
  }
}

std::unique_ptr<Sprite> MakeBuiltIn(std::string_view name) {
  auto sprite = std::make_unique<Sprite>();
  sprite->name = std::string(name);
  return sprite;
}

// The constant exists for its initialiser, which registers the loader during static
// initialisation.
const bool kPngLoader = [] {
  AssetDatabase::AddLoader(".png",
                           [](const std::string& path, const std::string& bytes,
                              std::vector<Problem>& problems) -> std::unique_ptr<Asset> {
                             std::string error;
                             std::unique_ptr<Sprite> sprite = Sprite::FromPng(bytes, error);
                             // A failed decode adds a problem under the file's path and returns a
                             // null asset.
                             if (!sprite)
                               problems.push_back({path, "", "not a PNG image: " + error});
                             return sprite;
                           });
  return true;
}();

const bool kSpriteChecked =
    ContentChecks::Add<Sprite>([](const Sprite& sprite, CheckReport& report) {
      if (!Sprite::IsBuiltInName(sprite.BuiltIn()))
        report.Add("/builtIn",
                   "unknown built-in sprite '" + sprite.BuiltIn() + "' (White, RoundedRect)");
    });

}  // namespace

bool Sprite::IsBuiltInName(std::string_view name) {
  return name.empty() || name == kWhite || name == kRoundedRect;
}

const Sprite& Sprite::White() {
  // Built on the first call and shared for the life of the process; the pixels wait for
  // GetTexture.
  static const std::unique_ptr<Sprite> white = [] {
    auto sprite = MakeBuiltIn(kWhite);
    sprite->builtIn_ = std::string(kWhite);
    return sprite;
  }();
  return *white;
}

const Sprite& Sprite::RoundedRect() {
  static const std::unique_ptr<Sprite> rounded = [] {
    auto sprite = MakeBuiltIn(kRoundedRect);
    sprite->builtIn_ = std::string(kRoundedRect);
    // A border equal to the radius keeps each corner whole inside its slice.
    sprite->border_ = Vec4(kRoundedRadius);
    return sprite;
  }();
  return *rounded;
}

std::unique_ptr<Sprite> Sprite::FromPng(std::string_view bytes, std::string& error) {
  // stb_image would take other formats too (headerless TGA accepts almost anything).
  if (!bytes.starts_with("\x89PNG\r\n\x1a\n")) {
    error = "no PNG signature";
    return nullptr;
  }
  int width = 0;
  int height = 0;
  int channels = 0;
  // The final 4 asks for RGBA whatever the file holds, so the copy below can count on four bytes
  // per pixel.
  stbi_uc* pixels =
      stbi_load_from_memory(reinterpret_cast<const stbi_uc*>(bytes.data()),
                            static_cast<int>(bytes.size()), &width, &height, &channels, 4);
  if (!pixels) {
    const char* reason = stbi_failure_reason();
    error = reason ? reason : "unreadable";
    return nullptr;
  }
  std::vector<std::uint8_t> rgba(pixels, pixels + static_cast<std::size_t>(width) * height * 4);
  // The pixels have been copied, so stb's buffer is released here; the failure path above has none
  // to release.
  stbi_image_free(pixels);
  return FromPixels(width, height, std::move(rgba));
}

std::unique_ptr<Sprite> Sprite::FromPixels(int width, int height, std::vector<std::uint8_t> rgba,
                                           Vec4 border) {
  auto sprite = std::make_unique<Sprite>();
  sprite->texture_.id = Texture::NextId();
  sprite->texture_.width = width;
  sprite->texture_.height = height;
  sprite->texture_.rgba = std::move(rgba);
  sprite->border_ = border;
  // Keeps GetTexture from drawing a built-in shape over these pixels.
  sprite->made_ = true;
  return sprite;
}

// Const because it fills mutable members on demand. Any name other than RoundedRect, the empty one
// included, draws the white square.
void Sprite::Make() const {
  made_ = true;
  texture_.id = Texture::NextId();
  if (builtIn_ == kRoundedRect) {
    DrawRounded(texture_);
  } else {
    DrawWhite(texture_);
  }
}

const Texture& Sprite::GetTexture() const {
  if (!made_) Make();
  return texture_;
}

Vec4 Sprite::Border() const {
  // An authored border of all zeros cannot be told from none, so it also gives the radius.
  if (builtIn_ == kRoundedRect && border_ == Vec4(0.0f)) return Vec4(kRoundedRadius);
  return border_;
}

Vec2 Sprite::Size() const {
  // Asking for the size draws a built-in that has not been drawn yet: 4x4 for White, 64x64 for
  // RoundedRect.
  const Texture& texture = GetTexture();
  return Vec2(static_cast<float>(texture.width), static_cast<float>(texture.height));
}

}  // namespace engine::ui

ENGINE_FIELDS(engine::ui::Sprite, engine::Asset) {
  t.Field("builtIn", &engine::ui::Sprite::builtIn_);
  t.Field("border", &engine::ui::Sprite::border_);
}
