/*
 * Turns an image's settings into triangles in its mesh. Populate records what it draws, sets the
 * sprite's texture, fits the box and hands over to one builder per image type; the builders fall
 * back on each other where a simpler shape will do. ContentChanged compares the current settings
 * with that record, so a rebuild is reported only when something differs. Positions are in the
 * rect's local space with y up, while texture v runs down from the top row, so each builder flips
 * v.
 */
#include "engine/ui/Image.h"

#include "engine/assets/TypeRegistry.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Log.h"

namespace engine::ui {
namespace {

// Gives a point's texture coordinate as its fraction of the box, with v flipped. In a box from 0
// to 100, the point (25, 100) gives (0.25, 0). The tiny minimum size keeps an empty box from
// dividing by zero.
Vec2 UvAt(Box box, Vec2 p) {
  const Vec2 f = (p - box.min) / glm::max(box.size, Vec2(1e-6f));
  return Vec2(f.x, 1.0f - f.y);
}

void AddBox(Mesh& mesh, Box box, Vec2 uvMin, Vec2 uvMax, std::uint32_t color) {
  // uvMin / uvMax are the texture coordinates at the box's lower-left and upper-right.
  const Vec2 corners[4] = {box.min, Vec2(box.Max().x, box.min.y), box.Max(),
                           Vec2(box.min.x, box.Max().y)};
  const Vec2 uvs[4] = {uvMin, Vec2(uvMax.x, uvMin.y), uvMax, Vec2(uvMin.x, uvMax.y)};
  mesh.AddQuad(corners, uvs, color);
}

// fmod keeps the sign of its input, so a negative remainder is lifted by a full turn: -90 becomes
// 270, and 405 becomes 45.
float Wrap360(float degrees) {
  float d = std::fmod(degrees, 360.0f);
  return d < 0.0f ? d + 360.0f : d;
}

}  // namespace

// Does not return null, so callers can use the result at once. The warning flag is mutable because
// this const method runs on each content check and would otherwise log every time.
const Sprite& Image::ShownSprite() const {
  if (const Sprite* s = sprite.TryGet()) return *s;
  if (sprite.IsSet() && !warned_) {
    warned_ = true;
    Log::Warning("Image sprite is missing; drawing a plain white rectangle", &Owner());
  }
  return Sprite::White();
}

// The values are matched to Drawn's members by position, so both lists must keep the same order. A
// new setting that affects the picture belongs in both, or changing it will not be noticed.
Image::Drawn Image::Current() const {
  return {&ShownSprite(), imageType,  preserveAspect, border,       borderScale,
          fillMethod,     fillOrigin, fillAmount,     fillClockwise};
}

// The sprite is compared by address, so a different sprite counts as a change but edits inside the
// same one do not. Storing the new record here makes the next call return false until something
// else changes.
bool Image::ContentChanged() {
  const Drawn now = Current();
  if (now == drawn_) return false;
  drawn_ = now;
  return true;
}

Box Image::DrawnBox() const {
  Box box = GetRect().LocalRect();
  // Nine-slice is left out because its stretched middle is meant to take up whatever shape the
  // rect has.
  if (!preserveAspect || imageType == ImageType::SLICED) return box;
  const Vec2 size = ShownSprite().Size();
  // A size of zero on either side has no proportions to keep and would lead to a division by zero
  // below.
  if (size.x <= 0.0f || size.y <= 0.0f || box.size.x <= 0.0f || box.size.y <= 0.0f) return box;
  const float aspect = size.x / size.y;
  Vec2 fitted = box.size;
  // The side that is too long is cut down. A 200 by 100 box with a square sprite has ratio 2
  // against 1, so the width becomes 100 and the result is centred.
  if (box.size.x / box.size.y > aspect)
    fitted.x = box.size.y * aspect;
  else
    fitted.y = box.size.x / aspect;
  return {box.Center() - fitted * 0.5f, fitted};
}

void Image::Populate(Mesh& mesh, Colour color) {
  drawn_ = Current();
  mesh.SetTexture(&ShownSprite().GetTexture());
  const std::uint32_t packed = PackColor(color);
  const Box box = DrawnBox();
  switch (imageType) {
    case ImageType::SIMPLE:
      PopulateSimple(mesh, box, packed);
      break;
    case ImageType::SLICED:
      PopulateSliced(mesh, box, packed);
      break;
    case ImageType::FILLED:
      PopulateFilled(mesh, box, packed);
      break;
  }
}

void Image::PopulateSimple(Mesh& mesh, Box box, std::uint32_t color) const {
  AddBox(mesh, box, Vec2(0.0f, 1.0f), Vec2(1.0f, 0.0f), color);
}

void Image::PopulateSliced(Mesh& mesh, Box box, std::uint32_t color) const {
  const Sprite& shown = ShownSprite();
  // At least one pixel each way, since the border is divided by this size to get texture
  // coordinates.
  const Vec2 size = glm::max(shown.Size(), Vec2(1.0f));
  const Vec4 b = border == Vec4(0.0f) ? shown.Border() : border;
  if (b == Vec4(0.0f)) return PopulateSimple(mesh, box, color);
  // Border in canvas units, shrunk together when the rect is too small for both sides.
  Vec4 edge = b * std::max(borderScale, 0.0f);
  // A left and right edge of 30 each in a box 40 wide give a factor of 2/3, so both become 20 and
  // meet without overlapping. Width and height shrink independently.
  const float fitX = edge.x + edge.z > box.size.x ? box.size.x / (edge.x + edge.z) : 1.0f;
  const float fitY = edge.y + edge.w > box.size.y ? box.size.y / (edge.y + edge.w) : 1.0f;
  edge *= Vec4(fitX, fitY, fitX, fitY);
  const float xs[4] = {box.min.x, box.min.x + edge.x, box.Max().x - edge.z, box.Max().x};
  const float ys[4] = {box.min.y, box.min.y + edge.y, box.Max().y - edge.w, box.Max().y};
  // Texture cuts come from the unscaled border, so a scaled or shrunken edge still shows the whole
  // border strip of the sprite, squeezed rather than cropped.
  const float us[4] = {0.0f, b.x / size.x, 1.0f - b.z / size.x, 1.0f};
  const float vs[4] = {1.0f, 1.0f - b.y / size.y, b.w / size.y, 0.0f};
  for (int j = 0; j < 3; ++j) {
    for (int i = 0; i < 3; ++i) {
      const Box cell{Vec2(xs[i], ys[j]), Vec2(xs[i + 1] - xs[i], ys[j + 1] - ys[j])};
      // Drops cells with no area, such as the left column when the left border is 0 or the middle
      // one when the edges meet.
      if (cell.size.x <= 0.0f || cell.size.y <= 0.0f) continue;
      AddBox(mesh, cell, Vec2(us[i], vs[j]), Vec2(us[i + 1], vs[j + 1]), color);
    }
  }
}

void Image::PopulateFilled(Mesh& mesh, Box box, std::uint32_t color) const {
  const float amount = std::clamp(fillAmount, 0.0f, 1.0f);
  // Nothing is added, which leaves the mesh without triangles.
  if (amount <= 0.0f) return;
  if (fillMethod == FillMethod::RADIAL_360) return PopulateRadial(mesh, box, color);
  Box part = box;
  if (fillMethod == FillMethod::HORIZONTAL) {
    part.size.x *= amount;
    // The right edge stays put: a box from 0 to 100 at amount 0.3 is drawn from 70 to 100. Origins
    // other than 1 grow from the left.
    if (fillOrigin == 1) part.min.x = box.Max().x - part.size.x;
  } else {
    part.size.y *= amount;
    if (fillOrigin == 1) part.min.y = box.Max().y - part.size.y;
  }
  // Coordinates are taken against the full box, so the fill uncovers the sprite instead of
  // squeezing it into the part.
  AddBox(mesh, part, UvAt(box, part.min), UvAt(box, part.Max()), color);
}

// A fan from the centre over the swept part of the rectangle: the ray at the start angle,
// every corner the sweep passes, the ray at the end angle.
void Image::PopulateRadial(Mesh& mesh, Box box, std::uint32_t color) const {
  const float sweep = std::clamp(fillAmount, 0.0f, 1.0f) * 360.0f;
  // Angles count counter-clockwise from the right, so the origins bottom, right, top and left are
  // 270, 0, 90 and 180.
  const float starts[4] = {270.0f, 0.0f, 90.0f, 180.0f};
  const float start = starts[std::clamp(fillOrigin, 0, 3)];
  const float sign = fillClockwise ? -1.0f : 1.0f;
  const Vec2 centre = box.Center();
  const Vec2 half = box.size * 0.5f;
  // Finds where a ray from the centre leaves the box: the smaller of its distances to the vertical
  // and the horizontal sides. A ray parallel to a pair of sides gets a huge distance, so the other
  // pair decides.
  auto onEdge = [&](float degrees) {
    const float radians = glm::radians(degrees);
    const Vec2 d(std::cos(radians), std::sin(radians));
    const float tx = std::abs(d.x) > 1e-6f ? half.x / std::abs(d.x) : 1e30f;
    const float ty = std::abs(d.y) > 1e-6f ? half.y / std::abs(d.y) : 1e30f;
    return centre + d * std::min(tx, ty);
  };
  // Corners by how far into the sweep they lie.
  const Vec2 corners[4] = {box.Max(), Vec2(box.min.x, box.Max().y), box.min,
                           Vec2(box.Max().x, box.min.y)};
  float along[4];
  int order[4];
  int count = 0;
  for (int k = 0; k < 4; ++k) {
    const Vec2 d = corners[k] - centre;
    const float angle = glm::degrees(std::atan2(d.y, d.x));
    // Degrees travelled from the start before the ray meets this corner. In a square, clockwise
    // from the bottom, the lower-left corner at -135 gives -(-135 - 270) = 405, wrapped to 45.
    const float into = Wrap360(sign * (angle - start));
    // A corner exactly on the start or end ray is skipped, because that ray adds the same point
    // itself.
    if (into <= 0.0f || into >= sweep) continue;
    int at = count++;
    // Insertion sort by angle, so the fan visits the corners in sweep order.
    while (at > 0 && along[at - 1] > into) {
      along[at] = along[at - 1];
      order[at] = order[at - 1];
      --at;
    }
    along[at] = into;
    order[at] = k;
  }
  const std::uint32_t c = mesh.AddVertex(centre, UvAt(box, centre), color);
  Vec2 previous = onEdge(start);
  std::uint32_t previousIndex = mesh.AddVertex(previous, UvAt(box, previous), color);
  auto fanTo = [&](Vec2 p) {
    const std::uint32_t index = mesh.AddVertex(p, UvAt(box, p), color);
    mesh.AddTriangle(c, previousIndex, index);
    previousIndex = index;
  };
  for (int i = 0; i < count; ++i) fanTo(corners[order[i]]);
  // Closes the fan at the end ray. From the bottom at amount 0.5 the sweep passes two corners,
  // giving three triangles; at 1 the end ray falls back on the start.
  fanTo(onEdge(start + sign * sweep));
}

}  // namespace engine::ui

ENGINE_FIELDS(engine::ui::Image, engine::ui::Visual) {
  using engine::ui::Image;
  t.Field("sprite", &Image::sprite);
  t.Field("imageType", &Image::imageType);
  t.Field("preserveAspect", &Image::preserveAspect);
  t.Field("border", &Image::border);
  t.Field("borderScale", &Image::borderScale);
  t.Field("fillMethod", &Image::fillMethod);
  t.Field("fillOrigin", &Image::fillOrigin);
  t.Field("fillAmount", &Image::fillAmount);
  t.Field("fillClockwise", &Image::fillClockwise);
}
