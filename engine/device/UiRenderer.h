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
/// The draw list and its buffers are built again only when a mesh or the list changed.
/// Needs a current OpenGL context.
class UiRenderer {
 public:
  /// Builds the shader and buffers; a driver that cannot compile the shader gets one error
  /// line, and the UI is not drawn.
  UiRenderer();
  ~UiRenderer();
  UiRenderer(const UiRenderer&) = delete;
  UiRenderer& operator=(const UiRenderer&) = delete;

  /// Gathers the meshes of `canvases` (as last built) into one draw list, uploading textures
  /// that changed.
  void Prepare(const ui::CanvasSystem& canvases);
  /// Draws the gathered list over the bound framebuffer's viewport, which shows a canvas of
  /// `width`×`height` screen pixels; returns the draw calls made.
  int Draw(float width, float height);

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
  /// Whether the list gathered last still holds for `canvases` (no mesh changed since).
  bool StillGathered(const ui::CanvasSystem& canvases);
  void DrawRuns(float width, float height);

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
  // What the list was gathered from: the meshes and the count of mesh changes then.
  std::vector<const ui::Mesh*> gathered_;
  std::uint64_t gatheredChanges_ = 0;
  bool skippedAny_ = true;  // a mesh was left out for its texture (or nothing gathered yet)
  bool uploaded_ = false;   // the GPU's buffers hold the list
};

}  // namespace engine
