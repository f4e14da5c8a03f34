/*
 * Creates, resizes and deletes the OpenGL objects for three framebuffers: a depth-only shadow map,
 * a multisampled scene and a single-sampled picture. Init makes the shadow map, which lasts until
 * the destructor, while Resize replaces the scene and picture together. A frame's drawing goes
 * into the scene framebuffer, then Resolve copies its colour into the picture. A zero name means
 * that an object does not exist, and the release code relies on this.
 */
#include "engine/device/RenderTargets.h"

#include <epoxy/gl.h>

#include <algorithm>

namespace engine {

RenderTargets::~RenderTargets() {
  ReleaseScene();
  if (shadowFbo_) glDeleteFramebuffers(1, &shadowFbo_);
  if (shadowTexture_) glDeleteTextures(1, &shadowTexture_);
}

bool RenderTargets::Init(int shadowSize) {
  shadowSize_ = shadowSize;
  glGenTextures(1, &shadowTexture_);
  glBindTexture(GL_TEXTURE_2D, shadowTexture_);
  glTexImage2D(GL_TEXTURE_2D, 0, GL_DEPTH_COMPONENT24, shadowSize, shadowSize, 0,
               GL_DEPTH_COMPONENT, GL_FLOAT, nullptr);
  // Linear filtering with comparison: each lookup is a bilinear 2×2 percentage-closer filter.
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
  // Comparison mode makes a lookup return the result of reference <= stored depth, not the depth
  // itself, as a sampler2DShadow requires.
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_MODE, GL_COMPARE_REF_TO_TEXTURE);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_FUNC, GL_LEQUAL);
  glGenFramebuffers(1, &shadowFbo_);
  glBindFramebuffer(GL_FRAMEBUFFER, shadowFbo_);
  glFramebufferTexture2D(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_TEXTURE_2D, shadowTexture_, 0);
  // There is no colour attachment, so both colour buffers are switched off; some GL versions
  // report the framebuffer as incomplete otherwise.
  glDrawBuffer(GL_NONE);
  glReadBuffer(GL_NONE);
  const bool complete = glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
  glBindFramebuffer(GL_FRAMEBUFFER, 0);
  return complete;
}

void RenderTargets::ReleaseScene() {
  if (sceneFbo_) glDeleteFramebuffers(1, &sceneFbo_);
  if (sceneColour_) glDeleteRenderbuffers(1, &sceneColour_);
  if (sceneDepth_) glDeleteRenderbuffers(1, &sceneDepth_);
  if (pictureFbo_) glDeleteFramebuffers(1, &pictureFbo_);
  if (pictureColour_) glDeleteTextures(1, &pictureColour_);
  if (pictureDepth_) glDeleteRenderbuffers(1, &pictureDepth_);
  // Zeroed names let Resize and the destructor call this again without deleting twice, and make
  // the early return in Resize fail.
  sceneFbo_ = sceneColour_ = sceneDepth_ = pictureFbo_ = pictureColour_ = pictureDepth_ = 0;
  width_ = height_ = 0;
}

bool RenderTargets::Resize(int width, int height, int samples) {
  if (width <= 0 || height <= 0) return false;
  GLint maxSamples = 1;
  glGetIntegerv(GL_MAX_SAMPLES, &maxSamples);
  // Clamping comes before the comparison with samples_: a request for 8 on a driver limited to 4
  // becomes 4 and matches the existing targets, so they are not rebuilt every frame.
  samples = std::clamp(samples, 1, std::max(1, static_cast<int>(maxSamples)));
  if (width == width_ && height == height_ && samples == samples_ && sceneFbo_) return true;
  ReleaseScene();

  glGenRenderbuffers(1, &sceneColour_);
  glBindRenderbuffer(GL_RENDERBUFFER, sceneColour_);
  glRenderbufferStorageMultisample(GL_RENDERBUFFER, samples, GL_RGBA8, width, height);
  glGenRenderbuffers(1, &sceneDepth_);
  glBindRenderbuffer(GL_RENDERBUFFER, sceneDepth_);
  glRenderbufferStorageMultisample(GL_RENDERBUFFER, samples, GL_DEPTH_COMPONENT24, width, height);
  glGenFramebuffers(1, &sceneFbo_);
  glBindFramebuffer(GL_FRAMEBUFFER, sceneFbo_);
  glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, sceneColour_);
  glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, sceneDepth_);
  bool complete = glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;

  glGenTextures(1, &pictureColour_);
  glBindTexture(GL_TEXTURE_2D, pictureColour_);
  glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, width, height, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
  // The default minifying filter expects mipmaps; with level 0 alone the texture would be
  // incomplete and could not be sampled.
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
  glGenRenderbuffers(1, &pictureDepth_);
  glBindRenderbuffer(GL_RENDERBUFFER, pictureDepth_);
  glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH_COMPONENT24, width, height);
  glGenFramebuffers(1, &pictureFbo_);
  glBindFramebuffer(GL_FRAMEBUFFER, pictureFbo_);
  glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, pictureColour_, 0);
  glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, pictureDepth_);
  complete = complete && glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
  glBindFramebuffer(GL_FRAMEBUFFER, 0);
  // A failure in either framebuffer drops both, and since the size stays 0 the next call tries
  // again.
  if (!complete) {
    ReleaseScene();
    return false;
  }
  width_ = width;
  height_ = height;
  samples_ = samples;
  return true;
}

void RenderTargets::Resolve() const {
  glBindFramebuffer(GL_READ_FRAMEBUFFER, sceneFbo_);
  glBindFramebuffer(GL_DRAW_FRAMEBUFFER, pictureFbo_);
  // Resolving samples needs source and destination rectangles of equal size, which Resize
  // guarantees. Depth is not copied.
  glBlitFramebuffer(0, 0, width_, height_, 0, 0, width_, height_, GL_COLOR_BUFFER_BIT, GL_NEAREST);
  // Leaves the picture bound for reading and drawing, so what is drawn next lands on the resolved
  // image.
  glBindFramebuffer(GL_FRAMEBUFFER, pictureFbo_);
}

}  // namespace engine
