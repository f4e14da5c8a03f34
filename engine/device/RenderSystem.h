#pragma once

#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Runtime.h"
#include "engine/device/GlProgram.h"
#include "engine/device/GpuMesh.h"
#include "engine/device/LineBatch.h"
#include "engine/device/ParticleBatch.h"
#include "engine/device/RenderTargets.h"
#include "engine/device/UiRenderer.h"
#include "engine/mesh/Mesh.h"
#include "engine/render/RenderQuality.h"

namespace engine {

class Camera;
class Light;
class Mesh;
class SkinnedMesh;

/// What the last drawn frame cost.
struct RenderStats {
  /// Draw calls of every pass (shadow, sky, meshes, lines, overlays).
  int drawCalls = 0;
  /// Mesh instances drawn in the main pass.
  int instances = 0;
  /// Particle billboards drawn.
  int particles = 0;
  /// Wall time of the frame's drawing, microseconds (on a software rasteriser it includes
  /// waits for rasterising).
  double cpuMicroseconds = 0.0;
  /// The drawing thread's own CPU time for the frame, microseconds: gathering, sorting and
  /// filling buffers, and the driver's work on this thread.
  double threadMicroseconds = 0.0;
  /// Of that, the engine's own preparation (gathering, culling, sorting, instance and particle
  /// data, the UI's draw list), microseconds of the thread's CPU time.
  double prepareMicroseconds = 0.0;
  /// Mesh instances left out: neither seen nor casting a shadow into what is seen.
  int culled = 0;
  /// The quality tier the frame was drawn at.
  std::string_view qualityTier;
};

/// Draws the scene of its runtime at frame stage 6 with the main camera and light: the sky
/// gradient, shadow-mapped meshes (instanced by mesh, blend shape 0 in the vertex shader),
/// distance fog, particles and glowing bands (LineView), then the authoring lines, 4× multisampled
/// and resolved into the picture that screenshots read and the window shows; the UI's canvases and
/// then the overlays (the inspector) draw onto the resolved picture. Meshes are drawn by draw layer
/// rank, then sorting order within the layer (see SortingLayers), instanced within each (layer,
/// order); the depth test passes on equal depth, so of two surfaces at the same depth the
/// later-drawn (higher layer or order) shows, while nearer surfaces still hide farther ones
/// whatever their layer. Characters on the layers of a NearFade beside the main camera dither
/// out near the eye. Needs a current OpenGL 3.3 context from Init on; without Init it draws
/// nothing.
class RenderSystem final : public RuntimeSystem {
 public:
  explicit RenderSystem(Runtime& runtime);
  ~RenderSystem() override;

  /// Makes the shaders and targets. False with a one-line reason (a shader that does not
  /// compile, framebuffers the driver refuses).
  [[nodiscard]] bool Init(std::string& error);
  bool Ready() const { return ready_; }

  /// Multisample count asked for (default 4; the driver's maximum and the quality tier cap
  /// it).
  int samples = 4;
  /// The picture's quality tier (render scale, shadow map, multisampling); fixed at the top
  /// unless made adaptive.
  RenderQuality quality;
  /// Draws physics shapes over the scene (F2 in authoring mode).
  bool drawPhysicsShapes = false;
  /// Draws the authoring lines (on by default in authoring mode).
  bool drawDebugLines = false;

  /// Called after the scene is resolved, with the picture's framebuffer bound (UI, inspector).
  void AddOverlay(std::function<void()> overlay) { overlays_.push_back(std::move(overlay)); }

  /// Frame stage 6.
  void Draw() override;
  /// Where the frame calls it (see SystemPlace).
  static constexpr SystemPlace kPlace = SystemPlace::DRAWING;

  /// Whether a picture was drawn since Init (a minimised window draws none).
  bool HasPicture() const { return hasPicture_; }
  int PictureWidth() const { return targets_.Width(); }
  int PictureHeight() const { return targets_.Height(); }
  /// The last picture as RGBA bytes (sRGB), top row first, into `pixels`.
  bool ReadPicture(std::vector<std::uint8_t>& pixels) const;
  /// Copies the last picture into the default framebuffer of `width`×`height` pixels.
  void Present(int width, int height) const;
  /// What the last finished frame cost.
  const RenderStats& Stats() const { return stats_; }

 private:
  struct Item {
    int layerRank;
    int order;
    const Mesh* mesh;
    std::uint32_t instance;
    bool castsShadow;
    bool seen;
  };
  struct Batch {
    const GpuMesh* gpu;
    int first;
    int shadowOnly;   // casters into the view from outside it, first
    int seenCasters;  // then casters in view
    int seenOthers;   // then the rest in view
  };
  struct MeshEntry {
    const Mesh* mesh;
    std::unique_ptr<GpuMesh> gpu;
    /// Local bounds of every shape the vertex shader can give the mesh.
    MeshBounds reach;
  };

  void Gather();
  static bool DrawnBefore(const Item& a, const Item& b);
  /// Puts the gathered items in drawing order (order_).
  void SortItems();
  /// Sorts, culls against the view (and, with a light, its shadow volume) and lays out the
  /// instances batch by batch.
  void BuildBatches(const Mat4& viewProjection, const Mat4* lightViewProjection);
  void UploadInstances();
  void BuildParticlesAndBands(const Camera* camera, const Mat4& viewProjection);
  const MeshEntry& EntryFor(const Mesh& mesh);
  void DrawShadows(const Mat4& lightViewProjection);
  void DrawSky(const Camera* camera, const Mat4& viewProjection);
  void DrawMeshes(const Camera* camera, const Light* light, const Mat4& viewProjection,
                  const Mat4& lightViewProjection);
  void DrawLines(const Mat4& viewProjection);
  void DrawParticles(const Mat4& viewProjection);
  void DrawBands(const Mat4& viewProjection);
  Mat4 FitShadow(const Camera& camera, Vec3 direction, float distance) const;
  void SetSkyUniforms(const GlProgram& program, const Camera* camera, const Light* light) const;

  Runtime& runtime_;
  bool ready_ = false;
  bool hasPicture_ = false;
  RenderTargets targets_;
  GlProgram meshProgram_;
  GlProgram shadowProgram_;
  GlProgram skyProgram_;
  GlProgram colourProgram_;
  unsigned emptyVao_ = 0;
  unsigned instanceBuffer_ = 0;
  std::size_t instanceCapacity_ = 0;
  unsigned lineVao_ = 0;
  unsigned lineBuffer_ = 0;
  std::size_t lineCapacity_ = 0;

  std::vector<MeshEntry> gpuMeshes_;
  std::optional<std::chrono::steady_clock::time_point> lastDraw_;
  std::vector<MeshInstance> instances_;
  std::vector<MeshInstance> sorted_;
  std::vector<Item> items_;           // as gathered: item i holds instance i
  std::vector<std::uint32_t> order_;  // items_ in drawing order, kept from frame to frame
  std::vector<Batch> batches_;
  std::vector<std::function<void()>> overlays_;
  std::unique_ptr<UiRenderer> ui_;
  ParticleBatch particles_;
  LineBatch bands_;
  bool guiAcquired_ = false;
  RenderStats stats_;  // the last finished frame
  RenderStats frame_;  // the frame being drawn
};

}  // namespace engine
