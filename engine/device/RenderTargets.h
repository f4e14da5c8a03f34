#pragma once

namespace engine {

/// The renderer's framebuffers: a multisampled colour and depth target the scene is drawn
/// into, the single-sampled picture it resolves to (read back for screenshots and shown in the
/// window), and the light's shadow map. Needs a current OpenGL context.
class RenderTargets {
 public:
  RenderTargets() = default;
  ~RenderTargets();
  RenderTargets(const RenderTargets&) = delete;
  RenderTargets& operator=(const RenderTargets&) = delete;

  /// Makes the shadow map of `shadowSize` texels square; false when the driver refuses.
  bool Init(int shadowSize);
  /// Makes sure the scene targets are `width`×`height` pixels with up to `samples` samples.
  /// False when the driver cannot make them (the frame is then skipped).
  bool Resize(int width, int height, int samples);

  int Width() const { return width_; }
  int Height() const { return height_; }
  int Samples() const { return samples_; }
  unsigned SceneFramebuffer() const { return sceneFbo_; }
  unsigned PictureFramebuffer() const { return pictureFbo_; }
  unsigned ShadowFramebuffer() const { return shadowFbo_; }
  unsigned ShadowTexture() const { return shadowTexture_; }
  int ShadowSize() const { return shadowSize_; }
  /// Copies the multisampled scene into the picture.
  void Resolve() const;

 private:
  void ReleaseScene();

  int width_ = 0;
  int height_ = 0;
  int samples_ = 0;
  unsigned sceneFbo_ = 0;
  unsigned sceneColour_ = 0;
  unsigned sceneDepth_ = 0;
  unsigned pictureFbo_ = 0;
  unsigned pictureColour_ = 0;
  unsigned pictureDepth_ = 0;
  unsigned shadowFbo_ = 0;
  unsigned shadowTexture_ = 0;
  int shadowSize_ = 0;
};

}  // namespace engine
