#pragma once

#include <cstdint>
#include <vector>

#include "engine/device/GlProgram.h"
#include "engine/math/Math.h"
#include "engine/ui/Mesh.h"

namespace engine {

namespace ui {
class CanvasSystem;
struct Texture;
}  // namespace ui

/// Draws the UI's meshes over the picture with a shader of its own: colour textures as they
/// are, the glyph atlas's distances as coverage over one screen pixel at any size. Each
/// texture is uploaded once per version; meshes in a row on one texture are one draw call.
/// Needs a current OpenGL context.
class UiRenderer {
 public:
  /// Builds the shader and buffers; a driver that cannot compile the shader gets one error
  /// line, and the UI is not drawn.
  UiRenderer();
  ~UiRenderer();
  UiRenderer(const UiRenderer&) = delete;
  UiRenderer& operator=(const UiRenderer&) = delete;

  /// Draws the meshes of `canvases` (as last built) into the bound framebuffer of
  /// `width`×`height` pixels; returns the draw calls made.
  int Draw(const ui::CanvasSystem& canvases, int width, int height);

 private:
  struct GpuTexture {
    std::uint32_t id;
    std::uint32_t version;
    unsigned name;
  };
  struct Run {
    const ui::Texture* texture;
    unsigned name;
    int first;
    int count;
  };
  unsigned TextureFor(const ui::Texture& texture);
  void Gather(const ui::CanvasSystem& canvases);
  void DrawRuns(int width, int height);

  GlProgram program_;
  bool ready_ = false;
  int screenUniform_ = -1;
  int uvScaleUniform_ = -1;
  int distanceUniform_ = -1;
  unsigned vao_ = 0;
  unsigned vertexBuffer_ = 0;
  unsigned indexBuffer_ = 0;
  std::vector<GpuTexture> textures_;
  std::vector<ui::Vertex> vertices_;
  std::vector<std::uint32_t> indices_;
  std::vector<Run> runs_;
};

}  // namespace engine
