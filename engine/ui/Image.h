#pragma once

#include <cstdint>

#include "engine/core/Object.h"
#include "engine/ui/Sprite.h"
#include "engine/ui/Visual.h"

namespace engine::ui {

/// How an Image fills its rect.
enum class ImageType : std::int32_t {
  /// The sprite stretched over the rect (kept in proportion with `preserveAspect`).
  SIMPLE,
  /// Nine-slice: corners kept at their size, edges and centre stretched.
  SLICED,
  /// Only the part that `fillAmount` gives, by `fillMethod`.
  FILLED,
};

/// How a FILLED image grows with its fill amount.
enum class FillMethod : std::int32_t {
  /// From the left (origin 0) or the right (1).
  HORIZONTAL,
  /// From the bottom (origin 0) or the top (1).
  VERTICAL,
  /// A sweep around the centre starting at the bottom (origin 0), right (1), top (2) or
  /// left (3), clockwise unless `fillClockwise` is off.
  RADIAL_360,
};

/// A sprite, or a plain colour when it has none, drawn in its rect.
class Image final : public Visual {
  ENGINE_TYPE(Image)

 public:
  /// The sprite; empty draws Sprite::White(). A set sprite that is gone draws white too,
  /// with one warning.
  Ref<Sprite> sprite;
  ImageType imageType = ImageType::SIMPLE;
  /// Keeps the sprite's proportions inside the rect (SIMPLE and FILLED).
  bool preserveAspect = false;
  /// Nine-slice border in sprite pixels (left, bottom, right, top); all zero takes the
  /// sprite's own.
  Vec4 border{0.0f};
  /// Canvas units per sprite pixel of the nine-slice border.
  float borderScale = 1.0f;
  FillMethod fillMethod = FillMethod::HORIZONTAL;
  int fillOrigin = 0;
  /// 0–1.
  float fillAmount = 1.0f;
  bool fillClockwise = true;

  /// The sprite drawn: `sprite`, or the white one.
  const Sprite& ShownSprite() const;

 protected:
  void Populate(Mesh& mesh, Colour color) override;
  bool ContentChanged() override;

 private:
  struct Drawn {
    const Sprite* sprite = nullptr;
    ImageType imageType = ImageType::SIMPLE;
    bool preserveAspect = false;
    Vec4 border{0.0f};
    float borderScale = 1.0f;
    FillMethod fillMethod = FillMethod::HORIZONTAL;
    int fillOrigin = 0;
    float fillAmount = 1.0f;
    bool fillClockwise = true;
    bool operator==(const Drawn&) const = default;
  };
  Drawn Current() const;
  Box DrawnBox() const;
  void PopulateSimple(Mesh& mesh, Box box, std::uint32_t color) const;
  void PopulateSliced(Mesh& mesh, Box box, std::uint32_t color) const;
  void PopulateFilled(Mesh& mesh, Box box, std::uint32_t color) const;
  void PopulateRadial(Mesh& mesh, Box box, std::uint32_t color) const;

  Drawn drawn_;
  mutable bool warned_ = false;
};

}  // namespace engine::ui
