/*
 * Runs a particle system in a buffer sized once by OnCreate, whose first live_ entries are the
 * living particles. Emission appends at live_, and a death moves the last living particle into the
 * gap, so the order is not stable. Simulate first ages and moves the existing particles, then,
 * while playing, emits from the rate and the bursts. Play and Stop control only that automatic
 * emission; the Emit calls work either way.
 */
#include "engine/anim/Particles.h"

#include "engine/assets/TypeRegistry.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "engine/anim/AnimationSystem.h"
#include "engine/core/Runtime.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/math/Random.h"

namespace engine {
namespace {

constexpr float kGravity = 9.81f;
constexpr int kMaxParticles = 100000;
// A long frame runs at most this many cycles of a looping system's bursts.
constexpr int kMaxCyclesPerFrame = 4;

}  // namespace

// A range of 2 to 6 with a draw of 0.25 gives 3. Equal ends consume no random number, so making a
// range constant shifts the later draws of a seeded system.
float Particles::Draw(const ParticleRange& range) {
  if (range.min == range.max) return range.min;
  return range.min + (range.max - range.min) * random_.NextUnitClosed();
}

Vec3 Particles::Direction() {
  // Uniform on the sphere: height uniform in [-1, 1], angle uniform around it.
  const float z = 2.0f * random_.NextUnitClosed() - 1.0f;
  // For a height of 0.6 the circle around the axis has radius 0.8; the max below keeps rounding
  // from giving a negative square root.
  const float a = 2.0f * std::numbers::pi_v<float> * random_.NextUnitClosed();
  const float r = std::sqrt(std::max(0.0f, 1.0f - z * z));
  return Vec3(r * std::cos(a), r * std::sin(a), z);
}

// The limit is clamped before the buffer is sized, and the generator is seeded before Play can
// lead to any draw. Changing maxParticles later does not resize the buffer.
void Particles::OnCreate() {
  maxParticles = std::clamp(maxParticles, 1, kMaxParticles);
  particles_.resize(static_cast<std::size_t>(maxParticles));
  live_ = 0;
  // A non-zero seed makes the draws repeatable; 0 takes a seed from the shared generator. Adding
  // 1ull widens the sum to 64 bits, so the largest 32-bit draw does not wrap to 0.
  const std::uint64_t s =
      seed != 0 ? static_cast<std::uint64_t>(seed) : Random::Looks().NextU32() + 1ull;
  random_.Seed(s);
  if (playOnCreate) Play();
}

void Particles::OnEnabled() {
  if (Runtime* runtime = Owner().GetScene().GetRuntime())
    runtime->System<AnimationSystem>().Add(*this);
}

// The system may be absent here, in which case there is nothing to leave.
void Particles::OnDisabled() {
  if (Runtime* runtime = Owner().GetScene().GetRuntime())
    if (auto* system = runtime->FindSystem<AnimationSystem>()) system->Remove(*this);
}

// Evaluating colourOverLife needs sorted keys. Bursts at the same time keep their authored order.
void Particles::OnAfterLoad() {
  colourOverLife.OnAfterLoad();
  std::stable_sort(bursts.begin(), bursts.end(),
                   [](const ParticleBurst& a, const ParticleBurst& b) { return a.time < b.time; });
}

// Calling this while playing does not restart the cycle. After a Stop it begins again from time 0,
// with cycleStart_ letting bursts at exactly 0 fire; living particles stay.
void Particles::Play() {
  if (playing_) return;
  playing_ = true;
  cycleStart_ = true;
  time_ = 0.0f;
  emitDebt_ = 0.0f;
}

// Living particles go on moving and ageing in Simulate until their lifetimes end.
void Particles::Stop() {
  playing_ = false;
}

void Particles::Clear() {
  live_ = 0;
}

void Particles::Emit(int count) {
  for (int i = 0; i < count; ++i) EmitOne(nullptr);
}

void Particles::Emit(const ParticleEmitSettings& settings, int count) {
  for (int i = 0; i < count; ++i) EmitOne(&settings);
}

// The position is used as given in the simulation space: world coordinates for WORLD, the object's
// own for LOCAL.
void Particles::EmitAt(Vec3 position, int count) {
  ParticleEmitSettings settings;
  settings.position = position;
  Emit(settings, count);
}

// Does nothing when the buffer is full: new particles are dropped rather than replacing old ones.
// Shape and speed are drawn even if the settings override position and velocity.
void Particles::EmitOne(const ParticleEmitSettings* settings) {
  // A system not yet created (on an inactive object) has no buffer yet.
  if (live_ >= particles_.size()) return;
  Vec3 position(0.0f);
  Vec3 direction(0.0f, 0.0f, 1.0f);
  switch (shape) {
    case EmitShape::POINT:
      direction = Direction();
      break;
    case EmitShape::SPHERE:
      direction = Direction();
      // The cube root spreads points evenly through the volume: half the radius holds an eighth of
      // it, and a draw of 0.125 gives 0.5.
      position = direction * shapeRadius * std::cbrt(random_.NextUnitClosed());
      break;
    case EmitShape::CONE: {
      const float a = 2.0f * std::numbers::pi_v<float> * random_.NextUnitClosed();
      // The square root does the same for the area of the base disc: a draw of 0.25 lands at half
      // the radius.
      const float r = shapeRadius * std::sqrt(random_.NextUnitClosed());
      const float tilt =
          glm::radians(std::clamp(shapeAngle, 0.0f, 90.0f)) * std::sqrt(random_.NextUnitClosed());
      position = Vec3(r * std::cos(a), r * std::sin(a), 0.0f);
      // Using the same angle as the position makes each particle lean outward from its own side of
      // the axis.
      direction = Vec3(std::sin(tilt) * std::cos(a), std::sin(tilt) * std::sin(a), std::cos(tilt));
      break;
    }
    case EmitShape::BOX:
      // Centres the unit cube on the origin before scaling; the direction stays along +Z.
      position =
          (Vec3(random_.NextUnitClosed(), random_.NextUnitClosed(), random_.NextUnitClosed()) -
           Vec3(0.5f)) *
          shapeSize;
      break;
  }
  const float speed = Draw(startSpeed);
  Vec3 velocity = direction * speed;
  // World particles are converted once at birth, so moving the object afterwards does not carry
  // them along.
  if (simulationSpace == SimulationSpace::WORLD) {
    const Transform& t = GetTransform();
    position = t.TransformPoint(position);
    velocity = t.TransformDirection(velocity);
  }
  Particle& p = particles_[live_++];
  p.position = settings && settings->position ? *settings->position : position;
  p.velocity = settings && settings->velocity ? *settings->velocity : velocity;
  // The lower bound keeps age / lifetime finite in Simulate.
  p.lifetime =
      std::max(settings && settings->lifetime ? *settings->lifetime : Draw(startLifetime), 1e-4f);
  p.startSize = settings && settings->size ? *settings->size : Draw(startSize);
  p.rotation = settings && settings->rotation ? *settings->rotation : Draw(startRotation);
  if (settings && settings->colour) {
    p.startColour = *settings->colour;
  } else {
    // One factor serves all channels, so the colour lies on the line between the two ends.
    const float f = startColour.min == startColour.max ? 0.0f : random_.NextUnitClosed();
    p.startColour = glm::mix(startColour.min, startColour.max, f);
  }
  p.age = 0.0f;
  p.size = p.startSize * (sizeOverLife.KeyCount() > 0 ? sizeOverLife.Evaluate(0.0f) : 1.0f);
  p.colour = p.startColour * colourOverLife.Evaluate(0.0f);
}

// The interval excludes `from` and includes `to`, so a burst at 0.5 fires in the step 0 to 0.5 and
// not again in 0.5 to 1. fromStart includes the lower end, for bursts at the start of a cycle.
void Particles::EmitBursts(float from, float to, bool fromStart) {
  for (const ParticleBurst& b : bursts) {
    if (b.time <= to && (b.time > from || (fromStart && b.time >= from))) Emit(b.count);
  }
}

void Particles::Simulate(float delta) {
  // Written as a negated test so that NaN becomes 0 as well as negative values.
  if (!(delta >= 0.0f)) delta = 0.0f;
  // Gravity pulls along the world's down, whatever the space.
  Vec3 pull(0.0f, -kGravity * gravity * delta, 0.0f);
  if (simulationSpace == SimulationSpace::LOCAL && gravity != 0.0f)
    pull = GetTransform().InverseTransformDirection(pull);
  // Drag 2 over 0.1 s keeps 0.8 of the velocity; on a long step the clamp stops particles instead
  // of reversing them.
  const float keep = std::max(0.0f, 1.0f - drag * delta);
  const bool sizeCurve = sizeOverLife.KeyCount() > 0;
  for (std::size_t i = 0; i < live_;) {
    Particle& p = particles_[i];
    p.age += delta;
    if (p.age >= p.lifetime) {
      // The index is not advanced, because the particle moved into this slot has yet to be
      // updated.
      p = particles_[--live_];
      continue;
    }
    p.velocity = (p.velocity + pull) * keep;
    p.position += p.velocity * delta;
    const float t = p.age / p.lifetime;
    p.size = p.startSize * (sizeCurve ? sizeOverLife.Evaluate(t) : 1.0f);
    p.colour = p.startColour * colourOverLife.Evaluate(t);
    ++i;
  }
  // Particles emitted below start at age 0 and are first moved by the next call.
  if (!playing_) return;

  // The minimum keeps the fmod below from dividing by zero and each pass of the loop making
  // progress.
  const float cycle = std::max(duration, 1e-3f);
  float from = time_;
  float to = time_ + delta;
  bool fromStart = cycleStart_;
  cycleStart_ = false;
  // A one-shot system emits only for what is left of its cycle: at 4.9 of 5 s, a 0.2 s step counts
  // as about 0.1.
  const float emitting = loop ? delta : std::max(0.0f, std::min(to, cycle) - from);
  // Fractions carry over between frames: a rate of 10 over 0.25 s owes 2.5, so 2 are emitted and
  // 0.5 stays owed.
  emitDebt_ += std::max(rateOverTime, 0.0f) * emitting;
  const auto due = static_cast<int>(std::floor(emitDebt_));
  emitDebt_ -= static_cast<float>(due);
  Emit(due);
  // Each pass finishes one cycle. With a cycle of 1, from 0.9 and to 2.3, the first covers 0.9 to
  // 1, the second 0 to 1, and 0.3 is left for the final call.
  for (int cycles = 0; to >= cycle && loop && cycles < kMaxCyclesPerFrame; ++cycles) {
    EmitBursts(from, cycle, fromStart);
    to -= cycle;
    from = 0.0f;
    fromStart = true;
  }
  // Reached by a one-shot system at its end, or by a looping one still past a cycle after the
  // capped loop; fmod then drops the remaining whole cycles.
  if (to >= cycle) {
    EmitBursts(from, cycle, fromStart);
    if (loop) {
      to = std::fmod(to, cycle);
      cycleStart_ = true;
    } else {
      playing_ = false;
      to = cycle;
    }
  } else {
    EmitBursts(from, to, fromStart);
  }
  time_ = to;
}

}  // namespace engine

ENGINE_FIELDS(engine::ParticleRange, void) {
  t.Field("min", &engine::ParticleRange::min);
  t.Field("max", &engine::ParticleRange::max);
}

ENGINE_FIELDS(engine::ColourRange, void) {
  t.Field("min", &engine::ColourRange::min);
  t.Field("max", &engine::ColourRange::max);
}

ENGINE_FIELDS(engine::ParticleBurst, void) {
  t.Field("time", &engine::ParticleBurst::time);
  t.Field("count", &engine::ParticleBurst::count);
}

// Lists the authored settings only; running state such as live_, time_ and emitDebt_ is not among
// the fields.
ENGINE_FIELDS(engine::Particles, engine::Component) {
  using engine::Particles;
  t.Field("playOnCreate", &Particles::playOnCreate);
  t.Field("loop", &Particles::loop);
  t.Field("duration", &Particles::duration);
  t.Field("maxParticles", &Particles::maxParticles);
  t.Field("rateOverTime", &Particles::rateOverTime);
  t.Field("bursts", &Particles::bursts);
  t.Field("startLifetime", &Particles::startLifetime);
  t.Field("startSpeed", &Particles::startSpeed);
  t.Field("startSize", &Particles::startSize);
  t.Field("startRotation", &Particles::startRotation);
  t.Field("startColour", &Particles::startColour);
  t.Field("colourOverLife", &Particles::colourOverLife);
  t.Field("sizeOverLife", &Particles::sizeOverLife);
  t.Field("gravity", &Particles::gravity);
  t.Field("drag", &Particles::drag);
  t.Field("simulationSpace", &Particles::simulationSpace);
  t.Field("shape", &Particles::shape);
  t.Field("shapeRadius", &Particles::shapeRadius);
  t.Field("shapeAngle", &Particles::shapeAngle);
  t.Field("shapeSize", &Particles::shapeSize);
  t.Field("seed", &Particles::seed);
}
