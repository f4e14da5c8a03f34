/*
 * Expands live particles into camera-facing quads and streams them to the GPU. Build culls
 * particles into quads_, keeps the draw order in separate alpha and additive index lists, and
 * writes the vertices in that order. Draw uploads them and splits the indices at alphaCount_, one
 * draw for each blend mode in use. Init must come before the first Draw, and Draw shows the result
 * of the last Build.
 */
#include "engine/device/ParticleBatch.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstring>

#include "engine/anim/AnimationSystem.h"
#include "engine/anim/Particles.h"
#include "engine/core/Runtime.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/device/Gl.h"
#include "engine/math/Frustum.h"
#include "engine/render/ParticleLook.h"

namespace engine {

namespace {

// A positive float's bits, which grow with it.
std::uint32_t Bits(float positive) {
  // Copying the bytes is the defined way to read a float's bits. For example, 1.0 gives 0x3F800000
  // and 2.0 gives the larger 0x40000000.
  std::uint32_t bits = 0;
  std::memcpy(&bits, &positive, sizeof bits);
  return bits;
}

// Two triangles per quad from its four corners (bottom-left, bottom-right, top-right, top-left).
constexpr std::uint32_t kQuadCorners[6] = {0, 1, 2, 0, 2, 3};

}  // namespace

ParticleBatch::ParticleBatch() {
  quads_.reserve(8192);
  alphaKeys_.reserve(8192);
  additive_.reserve(8192);
  vertices_.reserve(8192 * 4);
  indices_.reserve(8192 * 6);
}

ParticleBatch::~ParticleBatch() {
  if (vao_) glDeleteVertexArrays(1, &vao_);
  if (buffer_) glDeleteBuffers(1, &buffer_);
  if (indexBuffer_) glDeleteBuffers(1, &indexBuffer_);
}

void ParticleBatch::Init() {
  MakeColourVertexArray(vao_, buffer_);
  // Only the name is made here; Draw gives the buffer its storage when it first needs room.
  glGenBuffers(1, &indexBuffer_);
}

void ParticleBatch::Build(const Runtime& runtime, const Frustum& view, Vec3 eye, Vec3 forward,
                          Vec3 right, Vec3 up) {
  right_ = right;
  up_ = up;
  quads_.clear();
  alphaKeys_.clear();
  additive_.clear();
  const AnimationSystem* animation = runtime.FindSystem<AnimationSystem>();
  const std::size_t systems = animation ? animation->ParticleSystems().Size() : 0;
  for (std::size_t s = 0; s < systems; ++s) {
    const Particles* system = animation->ParticleSystems().At(s);
    if (!system || system->ParticleCount() == 0) continue;
    const ParticleLook* look = system->Owner().Get<ParticleLook>();
    const bool additive = look && look->additive;
    const bool local = system->simulationSpace == SimulationSpace::LOCAL;
    // Only the position goes through this matrix, so an object's scale moves its local particles
    // apart without enlarging them.
    const Mat4& toWorld = system->GetTransform().LocalToWorld();
    for (const Particle& p : system->Live()) {
      const Vec3 world = local ? Vec3(toWorld * Vec4(p.position, 1.0f)) : p.position;
      // Distance along the view axis, not straight to the eye. Dropping zero and negative depths
      // also keeps the promise Bits relies on.
      const float depth = glm::dot(world - eye, forward);
      if (depth <= 0.0f || p.colour.w <= 0.0f || p.size <= 0.0f) continue;
      // A quad turned any way stays within half its diagonal of its centre.
      if (!view.MayContain(world, Vec3(p.size * 0.71f))) continue;
      const auto index = static_cast<std::uint32_t>(quads_.size());
      quads_.push_back({world, p.colour, p.size, p.rotation});
      // The alpha key holds inverted depth in its high half and the quad's index in its low half.
      // Depth 2 gives 0xBFFFFFFF and depth 1 gives 0xC07FFFFF, so the farther quad sorts first;
      // equal depths keep the order they were built in.
      if (additive) {
        additive_.push_back(index);
      } else {
        // Inverted depth bits sort far to near.
        alphaKeys_.push_back(static_cast<std::uint64_t>(~Bits(depth)) << 32 | index);
      }
    }
  }
  // Alpha quads far to near, then every additive one (their order does not matter).
  std::sort(alphaKeys_.begin(), alphaKeys_.end());
  alphaCount_ = static_cast<int>(alphaKeys_.size());
  vertices_.clear();
  const auto add = [this](const Quad& q) {
    const float half = q.size * 0.5f;
    Vec3 r = right_ * half, u = up_ * half;
    // Turns both axes together, from right towards up. At 90 degrees r points along up and u along
    // minus right.
    if (q.rotation != 0.0f) {
      const float a = glm::radians(q.rotation);
      r = (right_ * std::cos(a) + up_ * std::sin(a)) * half;
      u = (up_ * std::cos(a) - right_ * std::sin(a)) * half;
    }
    // The corner order must match kQuadCorners. The -1 to 1 coordinates stay with their corners,
    // so the round edge turns with the quad.
    vertices_.push_back({q.center - r - u, q.colour, Vec2(-1, -1)});
    vertices_.push_back({q.center + r - u, q.colour, Vec2(1, -1)});
    vertices_.push_back({q.center + r + u, q.colour, Vec2(1, 1)});
    vertices_.push_back({q.center - r + u, q.colour, Vec2(-1, 1)});
  };
  // The cast drops the depth half of the key and leaves the quad's index.
  for (std::uint64_t key : alphaKeys_) add(quads_[static_cast<std::uint32_t>(key)]);
  for (std::uint32_t index : additive_) add(quads_[index]);
}

int ParticleBatch::Draw(int softUniform) {
  if (vertices_.empty()) return 0;
  // The vertex array remembers the index buffer bound while it is bound, so it must come before
  // the binding below.
  glBindVertexArray(vao_);
  glBindBuffer(GL_ARRAY_BUFFER, buffer_);
  // Growth doubles the need, so small increases don't reallocate. 100 quads need 400 vertices,
  // which makes room for 800 and writes 1200 indices for 200 quads. Capacity stays a multiple of
  // four, so no quad is cut.
  if (vertices_.size() > capacity_) {
    capacity_ = vertices_.size() * 2;
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(capacity_ * sizeof(Vertex)), nullptr,
                 GL_STREAM_DRAW);
    // The same corners for every quad, made once for as many quads as the buffer holds.
    indices_.clear();
    for (std::uint32_t q = 0; q < capacity_ / 4; ++q)
      for (std::uint32_t corner : kQuadCorners) indices_.push_back(q * 4 + corner);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, indexBuffer_);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER,
                 static_cast<GLsizeiptr>(indices_.size() * sizeof(std::uint32_t)), indices_.data(),
                 GL_STATIC_DRAW);
  }
  glBufferSubData(GL_ARRAY_BUFFER, 0, static_cast<GLsizeiptr>(vertices_.size() * sizeof(Vertex)),
                  vertices_.data());
  glUniform1f(softUniform, 1.0f);
  glEnable(GL_BLEND);
  glEnable(GL_DEPTH_TEST);
  // Particles are tested against the scene's depth but leave none of their own, so a near quad's
  // clear edge can't hide what is drawn after it.
  glDepthMask(GL_FALSE);
  int calls = 0;
  const int total = static_cast<int>(quads_.size());
  if (alphaCount_ > 0) {
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    glDrawElements(GL_TRIANGLES, alphaCount_ * 6, GL_UNSIGNED_INT, nullptr);
    ++calls;
  }
  if (total > alphaCount_) {
    // The last argument of the draw is a byte offset into the index buffer: after 10 alpha quads
    // it is 10 * 6 * 4 = 240.
    glBlendFunc(GL_SRC_ALPHA, GL_ONE);
    glDrawElements(GL_TRIANGLES, (total - alphaCount_) * 6, GL_UNSIGNED_INT,
                   reinterpret_cast<const void*>(static_cast<std::size_t>(alphaCount_) * 6 *
                                                 sizeof(std::uint32_t)));
    ++calls;
  }
  // Depth writes go back on for later passes; a depth clear would also do nothing with the mask
  // off.
  glDepthMask(GL_TRUE);
  glDisable(GL_BLEND);
  glUniform1f(softUniform, 0.0f);
  return calls;
}

}  // namespace engine
