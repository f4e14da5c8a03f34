/*
 * Flatten turns a glyph's curves into straight segments in cell coordinates, and Draw works from
 * those alone. One pass over the segments keeps the smallest squared distance for each texel, a
 * second pass over the rows finds the sign, and the two are joined into the texel's value.
 * Contours must be closed, or the winding would be wrong for the rest of a row.
 */
#include "engine/ui/GlyphDistances.h"

#include <stb_truetype.h>

#include <algorithm>
#include <cmath>

namespace engine::ui {
namespace {

// Curves are cut into segments that stray at most this far from them, texels.
constexpr float kTolerance = 0.01f;
// Bounds the work for one curve; Pieces reaches it at a bend of about 328 texels.
constexpr int kMostPieces = 64;

// A chord across 1/n of a curve whose second derivative is at most `bend` strays by up to bend /
// (8 n²), solved here for n. A bend of 0.5 gives sqrt(6.25) = 2.5, so 3 pieces.
int Pieces(float bend) {
  const int n = static_cast<int>(std::ceil(std::sqrt(bend / (8.0f * kTolerance))));
  return std::clamp(n, 1, kMostPieces);
}

// Projects p onto the line and holds the result between the ends; a segment of no length counts as
// the point a. For p (5, 3) and a segment from (0, 0) to (4, 0), t is 1.25, held to 1, giving 1 +
// 9 = 10.
float SquaredDistance(Vec2 p, Vec2 a, Vec2 b) {
  const Vec2 ab = b - a;
  const float length = glm::dot(ab, ab);
  const float t = length > 0.0f ? std::clamp(glm::dot(p - a, ab) / length, 0.0f, 1.0f) : 0.0f;
  const Vec2 d = p - (a + ab * t);
  return glm::dot(d, d);
}

}  // namespace

void GlyphDistances::Flatten(const stbtt_fontinfo& reader, int index, float scale, Vec2 origin) {
  segments_.clear();
  stbtt_vertex* vertices = nullptr;
  const int count = stbtt_GetGlyphShape(&reader, index, &vertices);
  // Font units (y up) to the cell's texels (y down).
  const auto at = [&](float x, float y) { return Vec2(x * scale, -y * scale) - origin; };
  Vec2 start(0.0f), pen(0.0f);
  for (int i = 0; i < count; ++i) {
    const stbtt_vertex& v = vertices[i];
    const Vec2 to = at(v.x, v.y);
    switch (v.type) {
      case STBTT_vmove:
        // A move closes the contour before it. At the first move both points are still zero, so
        // nothing is added.
        if (pen != start) Add(pen, start);
        start = to;
        break;
      case STBTT_vline:
        Add(pen, to);
        break;
      case STBTT_vcurve: {
        const Vec2 c = at(v.cx, v.cy);
        const int n = Pieces(glm::length(pen - 2.0f * c + to));
        Vec2 from = pen;
        for (int k = 1; k <= n; ++k) {
          const float t = static_cast<float>(k) / static_cast<float>(n), u = 1.0f - t;
          const Vec2 p = u * u * pen + 2.0f * u * t * c + t * t * to;
          Add(from, p);
          from = p;
        }
        break;
      }
      case STBTT_vcubic: {
        const Vec2 c1 = at(v.cx, v.cy), c2 = at(v.cx1, v.cy1);
        // A cubic's second derivative changes linearly along the curve, so it is longest at one of
        // the ends.
        const float bend =
            6.0f * std::max(glm::length(pen - 2.0f * c1 + c2), glm::length(c1 - 2.0f * c2 + to));
        const int n = Pieces(bend);
        Vec2 from = pen;
        for (int k = 1; k <= n; ++k) {
          const float t = static_cast<float>(k) / static_cast<float>(n), u = 1.0f - t;
          const Vec2 p =
              u * u * u * pen + 3.0f * u * u * t * c1 + 3.0f * u * t * t * c2 + t * t * t * to;
          Add(from, p);
          from = p;
        }
        break;
      }
      default:
        break;
    }
    pen = to;
  }
  if (pen != start) Add(pen, start);
  stbtt_FreeShape(&reader, vertices);
}

void GlyphDistances::Draw(const stbtt_fontinfo& reader, int index, float scale,
                          const DistanceCell& cell, std::uint8_t* out, int stride) {
  const int w = cell.width, h = cell.height;
  if (w <= 0 || h <= 0) return;
  Flatten(reader, index, scale, Vec2(static_cast<float>(cell.left), static_cast<float>(cell.top)));

  // Nearest outline within reach: each segment visits only the texels near it.
  const float beyond = (cell.reach + 1.0f) * (cell.reach + 1.0f);
  nearest_.assign(static_cast<std::size_t>(w) * static_cast<std::size_t>(h), beyond);
  for (const Segment& s : segments_) {
    const int x0 = std::max(0, static_cast<int>(std::floor(std::min(s.a.x, s.b.x) - cell.reach)));
    const int x1 =
        std::min(w - 1, static_cast<int>(std::ceil(std::max(s.a.x, s.b.x) + cell.reach)));
    const int y0 = std::max(0, static_cast<int>(std::floor(std::min(s.a.y, s.b.y) - cell.reach)));
    const int y1 =
        std::min(h - 1, static_cast<int>(std::ceil(std::max(s.a.y, s.b.y) + cell.reach)));
    for (int y = y0; y <= y1; ++y) {
      float* row = &nearest_[static_cast<std::size_t>(y) * static_cast<std::size_t>(w)];
      for (int x = x0; x <= x1; ++x) {
        const Vec2 p(static_cast<float>(x) + 0.5f, static_cast<float>(y) + 0.5f);
        row[x] = std::min(row[x], SquaredDistance(p, s.a, s.b));
      }
    }
  }

  // Inside or outside: the winding of the outline's crossings left of each texel centre.
  for (int y = 0; y < h; ++y) {
    const float cy = static_cast<float>(y) + 0.5f;
    crossings_.clear();
    for (const Segment& s : segments_) {
      // Counting an end on the line as above it makes an outline passing through a vertex at this
      // height cross once, and skips level segments, which would divide by zero below.
      if ((s.a.y <= cy) == (s.b.y <= cy)) continue;
      const float x = s.a.x + (cy - s.a.y) * (s.b.x - s.a.x) / (s.b.y - s.a.y);
      crossings_.emplace_back(x, s.b.y > s.a.y ? 1 : -1);
    }
    std::sort(crossings_.begin(), crossings_.end());
    std::size_t next = 0;
    int winding = 0;
    const float* distances = &nearest_[static_cast<std::size_t>(y) * static_cast<std::size_t>(w)];
    std::uint8_t* texels = out + static_cast<std::ptrdiff_t>(y) * stride;
    for (int x = 0; x < w; ++x) {
      const float cx = static_cast<float>(x) + 0.5f;
      // Texels and sorted crossings both run left to right, so one cursor serves the whole row.
      while (next < crossings_.size() && crossings_[next].first < cx)
        winding += crossings_[next++].second;
      const float distance = std::sqrt(distances[x]) * (winding != 0 ? 1.0f : -1.0f);
      // With edge 128 and 42.33 per texel, half a texel inside gives 149 and half a texel outside
      // gives 107.
      const float value = static_cast<float>(cell.edge) + distance * cell.valuePerTexel;
      texels[x] = static_cast<std::uint8_t>(std::lround(std::clamp(value, 0.0f, 255.0f)));
    }
  }
}

}  // namespace engine::ui
