/*
 * Turns a runtime's lines into eye-facing quads on the CPU and streams them through one vertex
 * buffer. Build sorts the bands into two lists by blend mode and joins them, with blendedCount_
 * marking the border. Draw uploads the joined list and draws the ranges on either side of that
 * border, so it shows whatever the last Build left.
 */
#include "engine/device/LineBatch.h"

#include <cmath>
#include <cstddef>

#include "engine/core/Runtime.h"
#include "engine/core/SceneObject.h"
#include "engine/device/Gl.h"
#include "engine/render/LineView.h"

namespace engine {
namespace {

// The sRGB curve, straight near black and a power above: 0.5 becomes about 0.214.
float SrgbToLinear(float c) {
  return c <= 0.04045f ? c / 12.92f : std::pow((c + 0.055f) / 1.055f, 2.4f);
}

}  // namespace

LineBatch::LineBatch() {
  blended_.reserve(64 * 6);
  vertices_.reserve(128 * 6);
}

LineBatch::~LineBatch() {
  if (vao_) glDeleteVertexArrays(1, &vao_);
  if (buffer_) glDeleteBuffers(1, &buffer_);
}

void LineBatch::Init() {
  MakeColourVertexArray(vao_, buffer_);
}

void LineBatch::Add(std::vector<Vertex>& into, Vec3 from, Vec3 to, float width, Vec4 colour,
                    Vec3 eye) {
  const Vec3 along = to - from;
  const float length = glm::length(along);
  if (length < 1e-5f || width <= 0.0f || colour.w <= 0.0f) return;
  // Across the band and across the line of sight, so the band shows its face to the eye.
  Vec3 side = glm::cross(along, (from + to) * 0.5f - eye);
  // A zero cross product has no direction, and normalizing it would put NaNs in the corners.
  if (glm::dot(side, side) < 1e-12f) return;  // seen end-on
  side = glm::normalize(side) * (width * 0.5f);
  const Vertex corners[4] = {{from - side, colour, Vec2(0, -1)},
                             {from + side, colour, Vec2(0, 1)},
                             {to + side, colour, Vec2(0, 1)},
                             {to - side, colour, Vec2(0, -1)}};
  for (int k : {0, 1, 2, 0, 2, 3}) into.push_back(corners[k]);
}

void LineBatch::Build(const Runtime& runtime, Vec3 eye) {
  blended_.clear();
  vertices_.clear();
  for (const LineView* line : LineView::AllEnabled()) {
    if (line->Owner().GetScene().GetRuntime() != &runtime) continue;
    const Colour c = line->colour;
    // Intensity scales the linear colour but not alpha, so values above 1 brighten a band without
    // making it more opaque.
    const float k = std::max(0.0f, line->intensity);
    const Vec4 colour(SrgbToLinear(c.x) * k, SrgbToLinear(c.y) * k, SrgbToLinear(c.z) * k, c.w);
    Add(line->additive ? vertices_ : blended_, line->From(), line->To(), line->width, colour, eye);
  }
  blendedCount_ = static_cast<int>(blended_.size());
  // With 2 blended and 3 additive bands, vertices 0 to 11 are blended and 12 to 29 additive.
  vertices_.insert(vertices_.begin(), blended_.begin(), blended_.end());
}

int LineBatch::Draw(int softUniform) {
  if (vertices_.empty()) return 0;
  glBindBuffer(GL_ARRAY_BUFFER, buffer_);
  if (vertices_.size() > capacity_) {
    capacity_ = vertices_.size() * 2;
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(capacity_ * sizeof(Vertex)), nullptr,
                 GL_STREAM_DRAW);
  }
  glBufferSubData(GL_ARRAY_BUFFER, 0, static_cast<GLsizeiptr>(vertices_.size() * sizeof(Vertex)),
                  vertices_.data());
  glBindVertexArray(vao_);
  glUniform1f(softUniform, 1.0f);
  glEnable(GL_BLEND);
  glEnable(GL_DEPTH_TEST);
  // Bands are hidden by nearer geometry but write no depth, so they don't cut holes in one
  // another.
  glDepthMask(GL_FALSE);
  int calls = 0;
  const int total = static_cast<int>(vertices_.size());
  if (blendedCount_ > 0) {
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    glDrawArrays(GL_TRIANGLES, 0, blendedCount_);
    ++calls;
  }
  if (total > blendedCount_) {
    glBlendFunc(GL_SRC_ALPHA, GL_ONE);
    glDrawArrays(GL_TRIANGLES, blendedCount_, total - blendedCount_);
    ++calls;
  }
  glDepthMask(GL_TRUE);
  glDisable(GL_BLEND);
  glUniform1f(softUniform, 0.0f);
  return calls;
}

}  // namespace engine
