#include "engine/device/ParticleBatch.h"

#include <algorithm>
#include <cmath>
#include <cstddef>

#include "engine/anim/AnimationSystem.h"
#include "engine/anim/Particles.h"
#include "engine/core/Runtime.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/device/Gl.h"
#include "engine/math/Frustum.h"
#include "engine/render/ParticleLook.h"

namespace engine {

ParticleBatch::ParticleBatch() {
  quads_.reserve(8192);
  order_.reserve(8192);
  vertices_.reserve(8192 * 6);
}

ParticleBatch::~ParticleBatch() {
  if (vao_) glDeleteVertexArrays(1, &vao_);
  if (buffer_) glDeleteBuffers(1, &buffer_);
}

void ParticleBatch::Init() {
  MakeColourVertexArray(vao_, buffer_);
}

void ParticleBatch::Build(const Runtime& runtime, const Frustum& view, Vec3 eye, Vec3 forward,
                          Vec3 right, Vec3 up) {
  right_ = right;
  up_ = up;
  quads_.clear();
  const AnimationSystem* animation = runtime.FindSystem<AnimationSystem>();
  const std::size_t systems = animation ? animation->ParticleSystems().Size() : 0;
  for (std::size_t s = 0; s < systems; ++s) {
    const Particles* system = animation->ParticleSystems().At(s);
    if (!system || system->ParticleCount() == 0) continue;
    const ParticleLook* look = system->Owner().Get<ParticleLook>();
    const bool additive = look && look->additive;
    const bool local = system->simulationSpace == SimulationSpace::LOCAL;
    const Mat4& toWorld = system->GetTransform().LocalToWorld();
    for (const Particle& p : system->Live()) {
      const Vec3 world = local ? Vec3(toWorld * Vec4(p.position, 1.0f)) : p.position;
      const float depth = glm::dot(world - eye, forward);
      if (depth <= 0.0f || p.colour.w <= 0.0f || p.size <= 0.0f) continue;
      // A quad turned any way stays within half its diagonal of its centre.
      if (!view.MayContain(world, Vec3(p.size * 0.71f))) continue;
      quads_.push_back({world, p.colour, p.size, p.rotation, depth, additive});
    }
  }
  order_.resize(quads_.size());
  for (std::uint32_t i = 0; i < order_.size(); ++i) order_[i] = i;
  // Alpha quads far to near, then every additive one (their order does not matter).
  const auto additiveFrom = std::partition(order_.begin(), order_.end(),
                                           [this](std::uint32_t i) { return !quads_[i].additive; });
  std::sort(order_.begin(), additiveFrom,
            [this](std::uint32_t a, std::uint32_t b) { return quads_[a].depth > quads_[b].depth; });
  alphaCount_ = static_cast<int>(additiveFrom - order_.begin());
  vertices_.clear();
  for (std::uint32_t index : order_) {
    const Quad& q = quads_[index];
    const float a = glm::radians(q.rotation);
    const float half = q.size * 0.5f;
    const Vec3 r = (right_ * std::cos(a) + up_ * std::sin(a)) * half;
    const Vec3 u = (up_ * std::cos(a) - right_ * std::sin(a)) * half;
    const Vertex corners[4] = {{q.center - r - u, q.colour, Vec2(-1, -1)},
                               {q.center + r - u, q.colour, Vec2(1, -1)},
                               {q.center + r + u, q.colour, Vec2(1, 1)},
                               {q.center - r + u, q.colour, Vec2(-1, 1)}};
    for (int k : {0, 1, 2, 0, 2, 3}) vertices_.push_back(corners[k]);
  }
}

int ParticleBatch::Draw(int softUniform) {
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
  glDepthMask(GL_FALSE);
  int calls = 0;
  const int total = static_cast<int>(quads_.size());
  if (alphaCount_ > 0) {
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    glDrawArrays(GL_TRIANGLES, 0, alphaCount_ * 6);
    ++calls;
  }
  if (total > alphaCount_) {
    glBlendFunc(GL_SRC_ALPHA, GL_ONE);
    glDrawArrays(GL_TRIANGLES, alphaCount_ * 6, (total - alphaCount_) * 6);
    ++calls;
  }
  glDepthMask(GL_TRUE);
  glDisable(GL_BLEND);
  glUniform1f(softUniform, 0.0f);
  return calls;
}

}  // namespace engine
