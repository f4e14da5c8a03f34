#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <vector>

#include "engine/anim/ColourGradient.h"
#include "engine/assets/EngineType.h"
#include "engine/core/Component.h"
#include "engine/math/Curve.h"
#include "engine/math/Math.h"
#include "engine/math/Pcg32.h"

namespace engine {

/// A value drawn uniformly between `min` and `max` for each particle (equal: a constant).
struct ParticleRange {
  float min = 1.0f;
  float max = 1.0f;
};

/// A colour drawn between two colours for each particle (equal: a constant).
struct ColourRange {
  Colour min{1.0f};
  Colour max{1.0f};
};

/// `count` particles emitted when the cycle reaches `time` seconds.
struct ParticleBurst {
  float time = 0.0f;
  int count = 10;
};

/// Where new particles start and which way they fly (in the object's local space: +z is its
/// forward). POINT: from the centre in any direction; SPHERE: from inside the sphere of
/// `shapeRadius`, outward; CONE: from a disc of `shapeRadius` at angles up to `shapeAngle`
/// off +z; BOX: from inside `shapeSize`, along +z. Files store the index (POINT 0 … BOX 3).
enum class EmitShape { POINT, SPHERE, CONE, BOX };

/// Whether live particles move with the object (LOCAL, 0 in files) or stay where they were
/// emitted (WORLD, 1).
enum class SimulationSpace { LOCAL, WORLD };

/// Overrides for one Emit call; unset members take the system's own start values.
struct ParticleEmitSettings {
  std::optional<Vec3> position;  ///< in the simulation space (world for WORLD systems)
  std::optional<Vec3> velocity;  ///< metres per second, in the simulation space
  std::optional<float> size;
  std::optional<float> lifetime;
  std::optional<float> rotation;  ///< degrees
  std::optional<Colour> colour;
};

/// One live particle, in the simulation space.
struct Particle {
  Vec3 position{0.0f};
  Vec3 velocity{0.0f};
  Colour startColour{1.0f};
  Colour colour{1.0f};  ///< start colour times the colour over life, now
  float startSize = 1.0f;
  float size = 1.0f;      ///< start size times the size over life, metres, now
  float rotation = 0.0f;  ///< degrees about the view axis
  float age = 0.0f;
  float lifetime = 1.0f;
};

/// A CPU particle system drawn as billboards. Emits over time and in bursts while playing,
/// for `duration` seconds or looping; simulates every live particle each frame in scaled time
/// (gravity, drag, colour and size over life). The buffer of `maxParticles` is made once, when
/// it is created; emissions beyond it are dropped.
class Particles final : public Component {
  ENGINE_TYPE(Particles)

 public:
  /// Starts emitting from the cycle's start; playing already, it keeps playing.
  void Play();
  /// Stops emitting; live particles live out their lifetimes.
  void Stop();
  /// Removes every live particle.
  void Clear();
  /// Whether it is emitting (from Play until Stop, or the end of a cycle that does not loop).
  bool IsPlaying() const { return playing_; }
  /// Live particles.
  int ParticleCount() const { return static_cast<int>(live_); }
  /// The live particles, in the simulation space.
  std::span<const Particle> Live() const { return {particles_.data(), live_}; }

  /// Emits `count` particles now with the system's start values.
  void Emit(int count);
  /// Emits `count` particles now with `settings` overriding the start values.
  void Emit(const ParticleEmitSettings& settings, int count = 1);
  /// Emits `count` particles at `position` (in the simulation space).
  void EmitAt(Vec3 position, int count = 1);

  /// Advances the particles by `delta` seconds and emits what falls due. The animation stage
  /// calls it every frame.
  void Simulate(float delta);

  /// Seconds into the current cycle.
  float CycleTime() const { return time_; }

  void OnCreate() override;
  void OnEnabled() override;
  void OnDisabled() override;
  void OnAfterLoad();

  // Authored settings; read when emitting, so they may change while it plays.
  bool playOnCreate = true;
  bool loop = true;
  /// Seconds of one cycle, above 0.
  float duration = 5.0f;
  /// Most live particles, 1–100000; the buffer is sized once at creation.
  int maxParticles = 1000;
  /// Particles per second while playing.
  float rateOverTime = 10.0f;
  std::vector<ParticleBurst> bursts;
  ParticleRange startLifetime{1.0f, 1.0f};
  ParticleRange startSpeed{1.0f, 1.0f};
  ParticleRange startSize{0.1f, 0.1f};
  ParticleRange startRotation{0.0f, 0.0f};
  ColourRange startColour;
  /// Colour multiplier over each particle's life (0–1); empty: white.
  ColourGradient colourOverLife;
  /// Size multiplier over each particle's life (0–1); no keys: 1.
  Curve sizeOverLife;
  /// Multiplier of the standard 9.81 m/s² downward gravity.
  float gravity = 0.0f;
  /// Velocity lost per second, as a fraction (0: none).
  float drag = 0.0f;
  SimulationSpace simulationSpace = SimulationSpace::LOCAL;
  EmitShape shape = EmitShape::CONE;
  float shapeRadius = 0.1f;
  /// Cone half-angle, degrees, 0–90.
  float shapeAngle = 25.0f;
  Vec3 shapeSize{1.0f};
  /// Seed of the system's random draws; 0 draws one from the engine's generator for looks.
  std::int64_t seed = 0;

 private:
  friend class AnimationSystem;
  void EmitOne(const ParticleEmitSettings* settings);
  void EmitBursts(float from, float to, bool fromStart);
  float Draw(const ParticleRange& range);
  // A random direction in the unit sphere's surface.
  Vec3 Direction();

  std::vector<Particle> particles_;
  std::size_t live_ = 0;
  bool playing_ = false;
  bool cycleStart_ = true;
  float time_ = 0.0f;
  float emitDebt_ = 0.0f;
  Pcg32 random_;
  int systemSlot_ = -1;
};

}  // namespace engine
