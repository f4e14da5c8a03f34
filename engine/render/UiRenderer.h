#pragma once

#include <cstdint>
#include <memory>
#include <vector>

struct ImDrawList;

namespace engine {

namespace ui {
class Canvases;
struct Texture;
}  // namespace ui

/// Draws the UI's meshes over the picture through one debug-GUI draw list: each mesh's
/// vertices go in as they are (y flipped to the top-left origin), with its texture uploaded
/// once per version. Needs the GuiContext.
class UiRenderer {
 public:
  UiRenderer();
  ~UiRenderer();
  UiRenderer(const UiRenderer&) = delete;
  UiRenderer& operator=(const UiRenderer&) = delete;

  /// Draws the meshes of `canvases` (as last built) into the bound framebuffer of
  /// `width`×`height` pixels; returns the draw calls made.
  int Draw(const ui::Canvases& canvases, int width, int height);

 private:
  struct GpuTexture {
    std::uint32_t id;
    std::uint32_t version;
    unsigned name;
  };
  unsigned TextureFor(const ui::Texture& texture);

  std::unique_ptr<ImDrawList> list_;
  std::vector<GpuTexture> textures_;
};

}  // namespace engine
