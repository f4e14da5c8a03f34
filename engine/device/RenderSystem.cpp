/*
 * Draws one frame in two halves, CPU preparation and then GL passes. Gather turns the enabled mesh
 * components into items and instance data, and BuildBatches sorts, culls and packs these into one
 * array whose batches both the shadow and the scene pass index into. UploadInstances must run
 * between that packing and the first pass, since the passes carry only offsets and counts. The
 * passes share GL state, so each one sets the depth, blend and culling modes it relies on, and the
 * scene is resolved before the UI and overlays are drawn. ReadPicture and Present then work from
 * the finished picture until the next Draw.
 */
#include "engine/device/RenderSystem.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <ctime>
#include <numeric>
#include <span>

#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/type_ptr.hpp>

#include "engine/anim/SkinnedMesh.h"
#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/device/ColourVertex.h"
#include "engine/device/Gl.h"
#include "engine/device/GuiContext.h"
#include "engine/device/Shaders.h"
#include "engine/math/Frustum.h"
#include "engine/mesh/Mesh.h"
#include "engine/physics/PhysicsSystem.h"
#include "engine/platform/Screen.h"
#include "engine/render/Camera.h"
#include "engine/render/DebugLineSystem.h"
#include "engine/render/Light.h"
#include "engine/render/LineView.h"
#include "engine/render/MeshView.h"
#include "engine/render/NearFade.h"
#include "engine/ui/CanvasSystem.h"

namespace engine {
namespace {

// Counts only the time the calling thread spends on a CPU, so sleeping or waiting adds nothing.
// Only the difference of two readings on the same thread means anything. 2 s and 500000 ns come
// out as 2000500 microseconds.
double ThreadMicroseconds() {
  timespec t{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
  return static_cast<double>(t.tv_sec) * 1e6 + static_cast<double>(t.tv_nsec) * 1e-3;
}

// Wall time, so unlike ThreadMicroseconds it includes waits; the steady clock cannot be set back
// during a frame.
double Since(std::chrono::steady_clock::time_point start) {
  return std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - start)
      .count();
}
// Metres behind the fitted shadow volume, toward the light, whose casters still count.
constexpr float kShadowCasterReach = 60.0f;

// Characters' look when their SkinnedMesh names no material of its own.
constexpr float kCharacterSmoothness = 0.45f;
constexpr float kCharacterRim = 0.35f;

// The standard sRGB curve: a straight line near black, a power above it. 0.5 becomes about 0.214.
// Lighting sums are only right on linear values, so authored colours pass through here before they
// reach a shader.
float SrgbToLinear(float c) {
  return c <= 0.04045f ? c / 12.92f : std::pow((c + 0.055f) / 1.055f, 2.4f);
}

Vec3 Linear(Colour srgb) {
  return {SrgbToLinear(srgb.x), SrgbToLinear(srgb.y), SrgbToLinear(srgb.z)};
}

// glUniform calls write to the program in use, not to the one named here, so `p` must have had
// Use() called first. The same holds for SetMat4.
void SetVec3(const GlProgram& p, const char* name, Vec3 v) {
  glUniform3f(p.Uniform(name), v.x, v.y, v.z);
}

void SetMat4(const GlProgram& p, const char* name, const Mat4& m) {
  // GL_FALSE means no transposing: glm already stores matrices column by column, as GL expects.
  glUniformMatrix4fv(p.Uniform(name), 1, GL_FALSE, glm::value_ptr(m));
}

// The sky and light a frame uses when the scene names none.
const Camera& DefaultCamera() {
  // Built on first use and shared by every frame after. Only its settings and projection are read
  // here; the place and direction of a cameraless view are constants in Draw.
  static const Camera camera;
  return camera;
}
const Light& DefaultLight() {
  static const Light light;
  return light;
}
// The way the light travels, so a negative y shines downward. It is not quite of unit length
// (about 0.996), which is why each use normalises it.
constexpr Vec3 kDefaultLightDirection{-0.35f, -0.8f, 0.48f};

// Asks for every cache line of `object` ahead of its use.
template <class T>
void Prefetch(const T& object) {
  const char* bytes = reinterpret_cast<const char*>(&object);
  for (std::size_t at = 0; at < sizeof(T); at += 64) __builtin_prefetch(bytes + at);
}

// What a component's drawing reads beyond itself, its object and its transform.
void PrefetchOwnData(const MeshView&) {}
// Gather reads the first weight of each character, and the weights lie outside the component
// itself. A prefetch is only a hint and does not fault, so an empty list with a null pointer does
// no harm.
void PrefetchOwnData(const SkinnedMesh& skinned) {
  __builtin_prefetch(skinned.ShapeWeights().data());
}

// The components of a frame's draw list live all over the heap, and each one leads to its
// object and then its transform. Asking for them a few items ahead, one link a step, lets
// those cache misses overlap instead of stalling one after another.
template <class C>
void PrefetchAhead(std::span<C* const> components, std::size_t i) {
  // Item 24 shows the chain: its component is asked for at step 0, its owner at step 8, its
  // transform at step 16, and it is used at step 24. Each link is read through the one before, so
  // asking for all three at once would stall on the first.
  constexpr std::size_t kStep = 8;
  const std::size_t n = components.size();
  if (i + 3 * kStep < n) Prefetch(*components[i + 3 * kStep]);
  if (i + 2 * kStep < n) {
    Prefetch(components[i + 2 * kStep]->Owner());
    PrefetchOwnData(*components[i + 2 * kStep]);
  }
  if (i + kStep < n) Prefetch(components[i + kStep]->Owner().GetTransform());
}

// Zero and negative sizes pass through unchanged, so the targets can still tell a minimised
// window. A real size never rounds down to nothing: 1920 at 0.75 gives 1440, and 1 at 0.3 gives 1
// rather than 0.
int Scaled(int pixels, float scale) {
  return pixels <= 0 ? pixels : std::max(1, static_cast<int>(std::lround(pixels * scale)));
}

}  // namespace

// The lists are cleared but not freed between frames, so this room spares the early frames
// repeated growth. Larger scenes still grow them as needed.
RenderSystem::RenderSystem(Runtime& runtime) : runtime_(runtime) {
  instances_.reserve(4096);
  sorted_.reserve(4096);
  items_.reserve(4096);
  order_.reserve(4096);
  batches_.reserve(256);
  drawDebugLines = runtime.Authoring();
}

// The UI renderer goes before the GUI context it was created after, and the context is released
// only if Init acquired it. GL names are deleted only once Init has succeeded, so a system that
// was never initialised makes no GL calls of its own here.
RenderSystem::~RenderSystem() {
  ui_.reset();
  if (guiAcquired_) GuiContext::Release();
  if (!ready_) return;
  if (emptyVao_) glDeleteVertexArrays(1, &emptyVao_);
  if (lineVao_) glDeleteVertexArrays(1, &lineVao_);
  if (instanceBuffer_) glDeleteBuffers(1, &instanceBuffer_);
  if (lineBuffer_) glDeleteBuffers(1, &lineBuffer_);
}

// Needs a current GL context. The mesh and shadow programs share one vertex shader, so a blended
// vertex lands in the same place in both passes. `ready_` is set last: after any failure Draw
// keeps returning at once.
bool RenderSystem::Init(std::string& error) {
  if (!meshProgram_.Build("mesh shader", shaders::kMeshVertex, shaders::kMeshFragment, error) ||
      !shadowProgram_.Build("shadow shader", shaders::kMeshVertex, shaders::kShadowFragment,
                            error) ||
      !skyProgram_.Build("sky shader", shaders::kSkyVertex, shaders::kSkyFragment, error) ||
      !colourProgram_.Build("line shader", shaders::kColourVertex, shaders::kColourFragment, error))
    return false;
  if (!targets_.Init(quality.Current().shadowMapSize)) {
    error = "the driver cannot make a shadow map";
    return false;
  }
  glGenVertexArrays(1, &emptyVao_);
  glGenBuffers(1, &instanceBuffer_);
  MakeColourVertexArray(lineVao_, lineBuffer_);
  particles_.Init();
  bands_.Init();
  if (!GuiContext::Acquire(error)) return false;
  guiAcquired_ = true;
  ui_ = std::make_unique<UiRenderer>();
  ready_ = true;
  return true;
}

// Uploads a mesh the first time it is drawn and finds it by address from then on. The returned
// reference lasts only until the next new mesh, because the vector may move its entries; the
// GpuMesh sits behind its own pointer and stays put, so batches keep that instead.
const RenderSystem::MeshEntry& RenderSystem::EntryFor(const Mesh& mesh) {
  for (const MeshEntry& entry : gpuMeshes_)
    if (entry.mesh == &mesh) return entry;
  MeshEntry entry{&mesh, std::make_unique<GpuMesh>(), mesh.Bounds()};
  entry.gpu->Upload(MeshSource::Of(mesh));
  // The vertex shader moves each vertex along blend shape 0 by up to its full weight.
  if (!mesh.Shapes().empty()) {
    // Weights are percentages, so 100 is full. Blending moves a vertex in a straight line between
    // its two ends, so a box around both ends also holds every weight between them, and culling
    // need not know the current weight.
    const float full[] = {100.0f};
    const MeshBounds swollen = mesh.DeformedBounds(full);
    entry.reach.Encapsulate(swollen.min);
    entry.reach.Encapsulate(swollen.max);
  }
  gpuMeshes_.push_back(std::move(entry));
  return gpuMeshes_.back();
}

// Rebuilds the lists from nothing each frame. An item takes the instance count before its instance
// is pushed, so item i always refers to instance i. Components of other runtimes are skipped,
// since the enabled lists are not limited to this one.
void RenderSystem::Gather() {
  instances_.clear();
  items_.clear();
  const auto views = MeshView::Enabled();
  for (std::size_t i = 0; i < views.size(); ++i) {
    PrefetchAhead(views, i);
    const MeshView* view = views[i];
    if (view->Owner().GetScene().GetRuntime() != &runtime_) continue;
    const Material& m = view->material;
    MeshInstance instance;
    instance.model = view->GetTransform().LocalToWorld();
    instance.colour = Vec4(view->LinearBaseColour(), 1.0f);
    // Two yes-or-no settings packed in one float: 1 for unlit, 2 for vertex colour, 3 for both.
    // The first parameter is the blend shape weight, which a plain mesh leaves at 0.
    const float flags = (m.unlit ? 1.0f : 0.0f) + (m.vertexColour ? 2.0f : 0.0f);
    instance.params = Vec4(0.0f, m.smoothness, m.rim, flags);
    items_.push_back({view->SortingRank(), view->SortingOrder(), &view->GetMesh(),
                      static_cast<std::uint32_t>(instances_.size()), view->castShadows, false});
    instances_.push_back(instance);
  }
  const Camera* camera = Camera::Main();
  const NearFade* fade = camera ? camera->Owner().Get<NearFade>() : nullptr;
  // One bit per layer, and no bits when there is no camera, no NearFade or a disabled one. With a
  // mask of 4 (binary 100) only layer 2 gives a 1 after the shift below.
  const std::uint32_t fading = fade && fade->Enabled() ? fade->LayerMask() : 0u;
  const auto skinnedMeshes = SkinnedMesh::AllEnabled();
  for (std::size_t i = 0; i < skinnedMeshes.size(); ++i) {
    PrefetchAhead(skinnedMeshes, i);
    const SkinnedMesh* skinned = skinnedMeshes[i];
    if (skinned->Owner().GetScene().GetRuntime() != &runtime_) continue;
    const Mesh& mesh = skinned->GetMesh();
    const auto weights = skinned->ShapeWeights();
    MeshInstance instance;
    instance.model = skinned->GetTransform().LocalToWorld();
    instance.colour = skinned->GetColour();
    // The colour's alpha is not used; characters go through the same opaque pass as other meshes.
    instance.colour.w = 1.0f;
    // Turns a percentage into the 0 to 1 range: 50 becomes 0.5, 130 becomes 1. The clamp also
    // keeps vertices within the bounds that EntryFor computed for full weight.
    const float weight = weights.empty() ? 0.0f : std::clamp(weights[0], 0.0f, 100.0f) * 0.01f;
    const bool fades = (fading >> skinned->Owner().Layer() & 1u) != 0;
    // Characters carry the vertex colour flag, 2; a fading one adds 4, giving 6.
    instance.params = Vec4(weight, kCharacterSmoothness, kCharacterRim, fades ? 6.0f : 2.0f);
    items_.push_back({skinned->SortingRank(), skinned->SortingOrder(), &mesh,
                      static_cast<std::uint32_t>(instances_.size()), true, false});
    instances_.push_back(instance);
  }
}

// A strict order with no equal items, because instance numbers are unique. Comparing mesh
// addresses says nothing about which should come first; it only puts equal meshes side by side so
// that they can share a draw call.
bool RenderSystem::DrawnBefore(const Item& a, const Item& b) {
  if (a.layerRank != b.layerRank) return a.layerRank < b.layerRank;
  if (a.order != b.order) return a.order < b.order;
  if (a.mesh != b.mesh) return a.mesh < b.mesh;
  return a.instance < b.instance;
}

void RenderSystem::SortItems() {
  // Drawing order is layer, then order, then mesh (one batch each). The list is mostly the
  // one of the last frame, in the same order: when last frame's drawing order still sorts it,
  // it is the order (the instance breaks every tie, so there is only one).
  const std::size_t n = items_.size();
  // `order_` holds each number from 0 to its size once, so an equal size is enough to make last
  // frame's order a valid list of this frame's items. One pass over neighbours then replaces a
  // full sort. An added or removed item changes the size and forces the sort.
  bool sorted = order_.size() == n;
  for (std::size_t k = 1; sorted && k < n; ++k)
    sorted = DrawnBefore(items_[order_[k - 1]], items_[order_[k]]);
  if (sorted) return;
  order_.resize(n);
  std::iota(order_.begin(), order_.end(), 0u);
  std::sort(order_.begin(), order_.end(),
            [this](std::uint32_t a, std::uint32_t b) { return DrawnBefore(items_[a], items_[b]); });
}

// Walks the sorted items in runs of equal layer, order and mesh. Each run is culled and then
// copied in groups to `sorted_`, so a batch needs only a start and three counts. A null light
// matrix means no shadow pass, and then nothing counts as a caster.
void RenderSystem::BuildBatches(const Mat4& viewProjection, const Mat4* lightViewProjection) {
  SortItems();
  const Frustum view(viewProjection);
  const Frustum shadow(lightViewProjection ? *lightViewProjection : viewProjection);
  sorted_.clear();
  batches_.clear();
  for (std::size_t i = 0; i < order_.size();) {
    const Item& head = items_[order_[i]];
    const int rank = head.layerRank, order = head.order;
    const MeshEntry& entry = EntryFor(*head.mesh);
    std::size_t end = i;
    // Each instance is seen, casts into what is seen, both or neither (then it is left out).
    for (; end < order_.size(); ++end) {
      Item& item = items_[order_[end]];
      if (item.mesh != head.mesh || item.layerRank != rank || item.order != order) break;
      Vec3 centre, extent;
      WorldBox(instances_[item.instance].model, entry.reach.min, entry.reach.max, centre, extent);
      item.seen = view.MayContain(centre, extent);
      // Until here the flag says whether the item may cast at all; from here on, whether it casts
      // into this frame's shadow volume. Gather sets it afresh every frame, so overwriting it is
      // fine.
      item.castsShadow =
          item.castsShadow && lightViewProjection != nullptr && shadow.MayContain(centre, extent);
    }
    // Casters only in the shadow first, then seen casters, then the rest seen: the shadow
    // pass draws a prefix of the batch and the scene pass a suffix.
    Batch batch{entry.gpu.get(), static_cast<int>(sorted_.size()), 0, 0, 0};
    // Copies one group in drawing order. Say a run of five starts at 10 with one shadow-only, two
    // seen casters, one other seen and one culled: slots 10 to 13 are filled, the shadow pass
    // draws three from 10, and the scene pass three from 11.
    const auto take = [&](bool caster, bool seen, int& count) {
      for (std::size_t k = i; k < end; ++k) {
        const Item& item = items_[order_[k]];
        if (item.castsShadow != caster || item.seen != seen) continue;
        sorted_.push_back(instances_[item.instance]);
        ++count;
      }
    };
    take(true, false, batch.shadowOnly);
    take(true, true, batch.seenCasters);
    take(false, true, batch.seenOthers);
    frame_.culled +=
        static_cast<int>(end - i) - batch.shadowOnly - batch.seenCasters - batch.seenOthers;
    if (batch.shadowOnly + batch.seenCasters + batch.seenOthers > 0) batches_.push_back(batch);
    i = end;
  }
}

// Capacity only grows, and to twice the need, so a slowly growing scene seldom changes it: 1500
// instances after 1024 make room for 3000.
void RenderSystem::UploadInstances() {
  glBindBuffer(GL_ARRAY_BUFFER, instanceBuffer_);
  // A fresh store every frame (orphaning), so the driver need not wait for last frame's draws.
  if (sorted_.size() > instanceCapacity_)
    instanceCapacity_ = std::max<std::size_t>(sorted_.size() * 2, 1024);
  glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(instanceCapacity_ * sizeof(MeshInstance)),
               nullptr, GL_STREAM_DRAW);
  if (!sorted_.empty())
    glBufferSubData(GL_ARRAY_BUFFER, 0,
                    static_cast<GLsizeiptr>(sorted_.size() * sizeof(MeshInstance)), sorted_.data());
}

// Fits a box around the part of the camera's view that receives shadows. The eight corners of that
// part give a centre and a radius, and an orthographic projection along `d` is laid around that
// sphere, so its size does not depend on which way the camera faces.
Mat4 RenderSystem::FitShadow(const Camera& camera, Vec3 d, float distance) const {
  const Transform& t = camera.GetTransform();
  const Vec3 eye = t.Position(), f = t.Forward(), r = t.Right(), u = t.Up();
  const float tanY = std::tan(glm::radians(camera.FieldOfView()) * 0.5f);
  const float tanX = tanY * Camera::ScreenAspect();
  const float depths[2] = {camera.NearClip(), std::min(distance, camera.FarClip())};
  Vec3 corners[8];
  Vec3 center(0.0f);
  // The bits of i pick the corner: bit 0 right or left, bit 1 up or down, bit 2 far or near. For i
  // = 5 that is right, down and far.
  for (int i = 0; i < 8; ++i) {
    const float z = depths[i >> 2];
    const float sx = (i & 1) ? 1.0f : -1.0f;
    const float sy = (i & 2) ? 1.0f : -1.0f;
    corners[i] = eye + f * z + r * (sx * tanX * z) + u * (sy * tanY * z);
    center += corners[i] * 0.125f;
  }
  float radius = 0.0f;
  for (const Vec3& c : corners) radius = std::max(radius, glm::length(c - center));
  radius = std::ceil(radius);  // a steady size keeps the texels from swimming as the view turns
  // A light shining almost straight up or down would be nearly parallel to the usual up vector,
  // and the look-at matrix would break down, so z serves as up instead.
  const Vec3 up = std::abs(d.y) > 0.99f ? Vec3(0, 0, 1) : Vec3(0, 1, 0);
  // Looking from the origin makes this a pure rotation. The texel grid below therefore stays fixed
  // in the world while the camera moves, as long as the light keeps its direction.
  const Mat4 view = glm::lookAtLH(Vec3(0.0f), d, up);
  Vec3 lc = Vec3(view * Vec4(center, 1.0f));
  // Moves the box in whole texels, so shadow edges do not shimmer as the camera moves. With a
  // radius of 64 and a 2048 map a texel is 0.0625 m, and a centre at 1.30 snaps to 1.25.
  const float texel = 2.0f * radius / static_cast<float>(targets_.ShadowSize());
  lc.x = std::floor(lc.x / texel) * texel;
  lc.y = std::floor(lc.y / texel) * texel;
  const Mat4 projection =
      glm::orthoLH_NO(lc.x - radius, lc.x + radius, lc.y - radius, lc.y + radius,
                      lc.z - radius - kShadowCasterReach, lc.z + radius);
  return projection * view;
}

// Serves the sky and the mesh program alike, so both see the same sky and sun. Without a light the
// direction comes from the constant, not from the default Light. A negative intensity counts as
// zero.
void RenderSystem::SetSkyUniforms(const GlProgram& p, const Camera* camera,
                                  const Light* light) const {
  const Camera& c = camera ? *camera : DefaultCamera();
  const Light& l = light ? *light : DefaultLight();
  SetVec3(p, "uSkyTop", Linear(c.skyTop));
  SetVec3(p, "uSkyHorizon", Linear(c.skyHorizon));
  SetVec3(p, "uSkyBottom", Linear(c.skyBottom));
  SetVec3(p, "uSunDirection", light ? light->Direction() : glm::normalize(kDefaultLightDirection));
  SetVec3(p, "uSunColour", Linear(l.colour) * std::max(0.0f, l.intensity));
}

void RenderSystem::DrawShadows(const Mat4& lightViewProjection) {
  glBindFramebuffer(GL_FRAMEBUFFER, targets_.ShadowFramebuffer());
  glViewport(0, 0, targets_.ShadowSize(), targets_.ShadowSize());
  glClear(GL_DEPTH_BUFFER_BIT);
  glEnable(GL_DEPTH_TEST);
  glDepthFunc(GL_LESS);
  glDepthMask(GL_TRUE);
  // Both sides of a surface cast, so open or single-sided meshes do not let light through from
  // behind.
  glDisable(GL_CULL_FACE);
  shadowProgram_.Use();
  SetMat4(shadowProgram_, "uViewProjection", lightViewProjection);
  // The vertex shader is shared with the scene pass and takes both matrices; in this pass the
  // light's view is also the one drawn.
  SetMat4(shadowProgram_, "uLightViewProjection", lightViewProjection);
  for (const Batch& batch : batches_) {
    const int casters = batch.shadowOnly + batch.seenCasters;
    if (casters == 0) continue;
    batch.gpu->DrawInstanced(instanceBuffer_, batch.first, casters);
    ++frame_.drawCalls;
  }
}

void RenderSystem::DrawSky(const Camera* camera, const Mat4& viewProjection) {
  // The sky neither tests nor writes depth. It is drawn first and leaves the cleared depth buffer
  // untouched, so any mesh drawn later covers it.
  glDisable(GL_DEPTH_TEST);
  glDepthMask(GL_FALSE);
  skyProgram_.Use();
  SetMat4(skyProgram_, "uInverseViewProjection", glm::inverse(viewProjection));
  SetSkyUniforms(skyProgram_, camera, Light::Main());
  // The three vertices need no vertex data, but a core profile context still wants a vertex array
  // bound.
  glBindVertexArray(emptyVao_);
  glDrawArrays(GL_TRIANGLES, 0, 3);
  ++frame_.drawCalls;
}

void RenderSystem::DrawMeshes(const Camera* camera, const Light* light, const Mat4& viewProjection,
                              const Mat4& lightViewProjection) {
  const Camera& c = camera ? *camera : DefaultCamera();
  const Light& l = light ? *light : DefaultLight();
  glEnable(GL_DEPTH_TEST);
  // Equal depth passes, so a later layer or order wins ties (a decal on a floor).
  glDepthFunc(GL_LEQUAL);
  glDepthMask(GL_TRUE);
  glEnable(GL_CULL_FACE);
  glCullFace(GL_BACK);
  // The view matrices are left-handed, and front faces here wind clockwise, the reverse of GL's
  // default. With the default, culling would remove the visible side.
  glFrontFace(GL_CW);
  meshProgram_.Use();
  SetMat4(meshProgram_, "uViewProjection", viewProjection);
  SetMat4(meshProgram_, "uLightViewProjection", lightViewProjection);
  SetSkyUniforms(meshProgram_, camera, light);
  SetVec3(meshProgram_, "uCamera", camera ? camera->GetTransform().Position() : Vec3(0.0f));
  SetVec3(meshProgram_, "uLightColour", Linear(l.colour) * std::max(0.0f, l.intensity));
  SetVec3(meshProgram_, "uAmbientSky", Linear(l.ambientSky));
  SetVec3(meshProgram_, "uAmbientGround", Linear(l.ambientGround));
  glUniform1f(meshProgram_.Uniform("uShadowStrength"), std::clamp(l.shadowStrength, 0.0f, 1.0f));
  glUniform2f(meshProgram_.Uniform("uFog"), c.fogStart, c.fogEnd);
  // The range is sent even for a disabled NearFade; Gather then gives no character the fade flag.
  const NearFade* fade = camera ? camera->Owner().Get<NearFade>() : nullptr;
  glUniform2f(meshProgram_.Uniform("uNearFade"), fade ? fade->start : 0.0f,
              fade ? fade->end : 0.0f);
  glUniform1f(meshProgram_.Uniform("uShadowTexel"),
              1.0f / static_cast<float>(targets_.ShadowSize()));
  glUniform1i(meshProgram_.Uniform("uShadowMap"), 0);
  glActiveTexture(GL_TEXTURE0);
  glBindTexture(GL_TEXTURE_2D, targets_.ShadowTexture());
  for (const Batch& batch : batches_) {
    const int seen = batch.seenCasters + batch.seenOthers;
    if (seen == 0) continue;
    batch.gpu->DrawInstanced(instanceBuffer_, batch.first + batch.shadowOnly, seen);
    ++frame_.drawCalls;
    frame_.instances += seen;
  }
  // Undoes the two settings special to this pass, so the particles, bands and lines that follow
  // start from a plain depth test without culling.
  glDepthFunc(GL_LESS);
  glDisable(GL_CULL_FACE);
}

// Authoring lines and physics shapes share one point list and one draw call. When only the shapes
// are wanted the list is cleared first, so that lines collected earlier do not show up with them.
void RenderSystem::DrawLines(const Mat4& viewProjection) {
  DebugLineSystem* lines = runtime_.FindSystem<DebugLineSystem>();
  const bool wantShapes = drawPhysicsShapes && runtime_.FindSystem<PhysicsSystem>();
  if (!drawDebugLines && !wantShapes) return;
  DebugLineSystem& collected = lines ? *lines : runtime_.System<DebugLineSystem>();
  if (drawDebugLines)
    collected.Collect();
  else
    collected.Clear();
  if (wantShapes) runtime_.FindSystem<PhysicsSystem>()->DrawShapes(collected);
  const auto& points = collected.Points();
  if (points.empty()) return;
  glBindBuffer(GL_ARRAY_BUFFER, lineBuffer_);
  if (points.size() > lineCapacity_) {
    lineCapacity_ = std::max<std::size_t>(points.size() * 2, 4096);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(lineCapacity_ * sizeof(ColourVertex)),
                 nullptr, GL_STREAM_DRAW);
  }
  // Mapped, so the points go straight into the buffer without a staging copy.
  auto* out = static_cast<ColourVertex*>(glMapBufferRange(
      GL_ARRAY_BUFFER, 0, static_cast<GLsizeiptr>(points.size() * sizeof(ColourVertex)),
      GL_MAP_WRITE_BIT | GL_MAP_INVALIDATE_BUFFER_BIT));
  // The driver may refuse the mapping; the lines are then left out of this frame.
  if (!out) return;
  for (std::size_t i = 0; i < points.size(); ++i)
    out[i] = {points[i].position, points[i].colour, Vec2(0.0f)};
  glUnmapBuffer(GL_ARRAY_BUFFER);
  glEnable(GL_BLEND);
  glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
  glEnable(GL_DEPTH_TEST);
  // Lines are tested against the scene but write no depth, so they hide behind nearer surfaces
  // without hiding each other.
  glDepthMask(GL_FALSE);
  colourProgram_.Use();
  SetMat4(colourProgram_, "uViewProjection", viewProjection);
  // The particle and band batches receive this uniform's location, and a program keeps its values
  // between uses, so lines set their own.
  glUniform1f(colourProgram_.Uniform("uSoft"), 0.0f);
  glBindVertexArray(lineVao_);
  glDrawArrays(GL_LINES, 0, static_cast<GLsizei>(points.size()));
  ++frame_.drawCalls;
  glDepthMask(GL_TRUE);
  glDisable(GL_BLEND);
}

// Runs in the preparation half and fills the batches that DrawParticles and DrawBands use later.
// Without a camera the eye stands at 1.6 m looking along z, matching the fallback view in Draw;
// the two must change together, or billboards would face the wrong way.
void RenderSystem::BuildParticlesAndBands(const Camera* camera, const Mat4& viewProjection) {
  const Transform* eye = camera ? &camera->GetTransform() : nullptr;
  particles_.Build(runtime_, Frustum(viewProjection), eye ? eye->Position() : Vec3(0, 1.6f, 0),
                   eye ? eye->Forward() : Vec3(0, 0, 1), eye ? eye->Right() : Vec3(1, 0, 0),
                   eye ? eye->Up() : Vec3(0, 1, 0));
  bands_.Build(runtime_, eye ? eye->Position() : Vec3(0, 1.6f, 0));
}

void RenderSystem::DrawParticles(const Mat4& viewProjection) {
  if (particles_.Count() == 0) return;
  colourProgram_.Use();
  SetMat4(colourProgram_, "uViewProjection", viewProjection);
  frame_.drawCalls += particles_.Draw(colourProgram_.Uniform("uSoft"));
  frame_.particles = particles_.Count();
}

void RenderSystem::DrawBands(const Mat4& viewProjection) {
  if (bands_.Count() == 0) return;
  colourProgram_.Use();
  SetMat4(colourProgram_, "uViewProjection", viewProjection);
  frame_.drawCalls += bands_.Draw(colourProgram_.Uniform("uSoft"));
}

// Any early return leaves `stats_` and the last picture as they were, because the statistics are
// gathered in `frame_` and copied only at the end.
void RenderSystem::Draw() {
  if (!ready_) return;
  const auto started = std::chrono::steady_clock::now();
  const double threadStart = ThreadMicroseconds();
  // The first frame has no earlier one to measure from, so quality sees nothing until the second.
  // The interval runs from start to start and thus covers the whole frame, not just the drawing.
  // It is fed in before the tier is read, so a change takes effect at once.
  if (lastDraw_)
    quality.Observe(std::chrono::duration<double, std::milli>(started - *lastDraw_).count());
  lastDraw_ = started;
  frame_ = RenderStats{};
  const QualityTier& tier = quality.Current();
  frame_.qualityTier = tier.name;
  if (targets_.ShadowSize() != tier.shadowMapSize && !targets_.Init(tier.shadowMapSize)) return;
  // A minimised window has nothing to draw into; the last picture stays.
  if (!targets_.Resize(Scaled(Screen::Width(), tier.renderScale),
                       Scaled(Screen::Height(), tier.renderScale), std::min(samples, tier.samples)))
    return;

  Camera* camera = Camera::Main();
  Light* light = Light::Main();
  const Camera& view = camera ? *camera : DefaultCamera();
  const Mat4 viewProjection =
      camera ? camera->ViewProjection()
             : view.ProjectionMatrix(Camera::ScreenAspect()) *
                   glm::lookAtLH(Vec3(0, 1.6f, 0), Vec3(0, 1.6f, 1), Vec3(0, 1, 0));

  // The engine's own work for the frame, before any of it goes to the driver.
  const double prepared = ThreadMicroseconds();
  Gather();
  Mat4 lightViewProjection(1.0f);
  const Vec3 lightDirection = light ? light->Direction() : glm::normalize(kDefaultLightDirection);
  if (camera) {
    const float distance = light ? light->shadowDistance : DefaultLight().shadowDistance;
    // A shadow distance below 1 m is raised to 1, which keeps the fitted volume from collapsing.
    lightViewProjection = FitShadow(*camera, lightDirection, std::max(1.0f, distance));
  }
  BuildBatches(viewProjection, camera ? &lightViewProjection : nullptr);
  BuildParticlesAndBands(camera, viewProjection);
  const ui::CanvasSystem* canvases = runtime_.FindSystem<ui::CanvasSystem>();
  if (canvases) ui_->Prepare(*canvases);
  frame_.prepareMicroseconds = ThreadMicroseconds() - prepared;

  UploadInstances();
  if (camera) DrawShadows(lightViewProjection);
  glBindFramebuffer(GL_FRAMEBUFFER, targets_.SceneFramebuffer());
  glViewport(0, 0, targets_.Width(), targets_.Height());
  // Clearing obeys the depth mask, so writes must be on first. Only depth is cleared here; the sky
  // pass lays down the background colour.
  glDepthMask(GL_TRUE);
  glClear(GL_DEPTH_BUFFER_BIT);
  DrawSky(camera, viewProjection);
  DrawMeshes(camera, light, viewProjection, lightViewProjection);
  DrawParticles(viewProjection);
  DrawBands(viewProjection);
  DrawLines(viewProjection);
  targets_.Resolve();
  glViewport(0, 0, targets_.Width(), targets_.Height());
  // The UI is laid out in screen pixels, whatever the picture's scale.
  if (canvases)
    frame_.drawCalls +=
        ui_->Draw(static_cast<float>(Screen::Width()), static_cast<float>(Screen::Height()));
  for (auto& overlay : overlays_) overlay();
  glBindFramebuffer(GL_FRAMEBUFFER, 0);
  glBindVertexArray(0);
  hasPicture_ = true;
  frame_.cpuMicroseconds = Since(started);
  frame_.threadMicroseconds = ThreadMicroseconds() - threadStart;
  stats_ = frame_;
}

bool RenderSystem::ReadPicture(std::vector<std::uint8_t>& pixels) const {
  if (!hasPicture_) return false;
  const int w = targets_.Width(), h = targets_.Height();
  pixels.resize(static_cast<std::size_t>(w) * static_cast<std::size_t>(h) * 4);
  glBindFramebuffer(GL_READ_FRAMEBUFFER, targets_.PictureFramebuffer());
  // Rows come without padding, so each is exactly `w * 4` bytes, as the buffer size and the row
  // swaps assume. An alignment of 8 would pad a row 3 pixels wide from 12 to 16 bytes.
  glPixelStorei(GL_PACK_ALIGNMENT, 1);
  glReadPixels(0, 0, w, h, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
  glBindFramebuffer(GL_READ_FRAMEBUFFER, 0);
  // GL's rows run bottom-up; pictures are stored top-down.
  const std::size_t row = static_cast<std::size_t>(w) * 4;
  // Swaps rows from the outside in and stops halfway, as going on would swap them back. With 5
  // rows it swaps 0 with 4 and 1 with 3, and row 2 stays.
  for (int y = 0; y < h / 2; ++y)
    std::swap_ranges(pixels.begin() + static_cast<std::ptrdiff_t>(y * row),
                     pixels.begin() + static_cast<std::ptrdiff_t>((y + 1) * row),
                     pixels.begin() + static_cast<std::ptrdiff_t>((h - 1 - y) * row));
  return true;
}

// Stretches the picture to the window with linear filtering, since a quality tier may have drawn
// it smaller. Both framebuffers run bottom-up, so no flip is needed, unlike in ReadPicture.
void RenderSystem::Present(int width, int height) const {
  if (!hasPicture_ || width <= 0 || height <= 0) return;
  glBindFramebuffer(GL_READ_FRAMEBUFFER, targets_.PictureFramebuffer());
  glBindFramebuffer(GL_DRAW_FRAMEBUFFER, 0);
  glBlitFramebuffer(0, 0, targets_.Width(), targets_.Height(), 0, 0, width, height,
                    GL_COLOR_BUFFER_BIT, GL_LINEAR);
  glBindFramebuffer(GL_FRAMEBUFFER, 0);
}

}  // namespace engine
