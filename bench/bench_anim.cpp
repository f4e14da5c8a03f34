// One frame of the animation stage at the scale of a busy level: 100 animated characters (four
// layers, two of them masked and blending, cross-fades running), 50 particle systems of about
// 200 live particles and 32 playing sound sources on the null device. Also the 100 animators
// alone.

#include "engine/core/AllocCounter.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/anim/AnimationSystem.h"
#include "engine/anim/Animator.h"
#include "engine/anim/Particles.h"
#include "engine/anim/SkinnedMesh.h"
#include "engine/assets/Problem.h"
#include "engine/audio/AudioSystem.h"
#include "engine/audio/Listener.h"
#include "engine/audio/SoundSource.h"
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"

namespace {

using engine::SceneObject;
using engine::Vec3;

// The counts fix the load being measured; changing one makes results incomparable with earlier
// runs.
constexpr int kCharacters = 100;
constexpr int kParticleSystems = 50;
constexpr int kSources = 32;
constexpr int kWarmFrames = 120;
// Paths are relative to the animator's object and must match the names of the children that Level
// creates, as must the layers' masks.
const char* kParts[] = {"Body", "Body/Head", "Body/ArmL", "Body/ArmR", "LegL", "LegR"};

// A swing of `amplitude` on `property` of `path` over one second.
std::string Swing(const std::string& path, const std::string& property, float amplitude) {
  // The keys run 0, +amplitude, -amplitude, 0 at 0, 0.25, 0.75 and 1 s. The ends are equal, so a
  // repeat has no jump.
  return R"({"path": ")" + path + R"(", "property": ")" + property +
         R"(", "curve": {"keys": [{"time": 0, "value": 0}, {"time": 0.25, "value": )" +
         std::to_string(amplitude) + R"(}, {"time": 0.75, "value": )" + std::to_string(-amplitude) +
         R"(}, {"time": 1, "value": 0}]}})";
}

// Every part sways in x, y and z rotation and bobs in y.
std::string Clip(const std::string& name, float amplitude) {
  // Six parts with four properties each give 24 curves per clip.
  std::string curves;
  for (const char* part : kParts) {
    for (const char* property : {"rotation.x", "rotation.y", "rotation.z", "position.y"}) {
      if (!curves.empty()) curves += ",";
      curves += Swing(part, property, amplitude);
    }
  }
  return R"({"name": ")" + name + R"(", "length": 1, "curves": [)" + curves + "]}";
}

// Builds the controller as JSON text. The base layer cross-fades between Idle and a Walk/Run
// blend, two half-weight layers each puff one masked arm, one of them additively, and the last
// layer flinches on a trigger. The parameter names must match those that Level sets.
std::string ControllerText() {
  // Touches only the two arms, driving a blend shape as well as a rotation, so shape curves are
  // part of the load.
  const std::string puff =
      R"({"name": "Puff", "length": 1, "curves": [)" + Swing("Body/ArmL", "shape.0", 80) + "," +
      Swing("Body/ArmL", "rotation.z", 30) + "," + Swing("Body/ArmR", "shape.0", 80) + "," +
      Swing("Body/ArmR", "rotation.z", 30) + "]}";
  return R"({
    "parameters": [{"name": "walk", "kind": "bool"}, {"name": "speed", "kind": "float"},
                   {"name": "Hit", "kind": "trigger"}],
    "layers": [
      {"name": "Base", "states": [
        {"name": "Idle", "clip": "Idle", "transitions": [
          {"to": "Move", "duration": 0.3, "conditions": [{"parameter": "walk"}]}]},
        {"name": "Move", "blendParameter": "speed",
         "blend": [{"clip": "Walk", "threshold": 0}, {"clip": "Run", "threshold": 1}],
         "transitions": [{"to": "Idle", "duration": 0.3,
                          "conditions": [{"parameter": "walk", "op": "false"}]}]}]},
      {"name": "LeftArm", "weight": 0.5, "mask": ["Body/ArmL"],
       "states": [{"name": "Puff", "clip": "Puff"}]},
      {"name": "RightArm", "weight": 0.5, "blending": "additive", "mask": ["Body/ArmR"],
       "states": [{"name": "Puff", "clip": "Puff"}]},
      {"name": "Flinch", "weight": 1, "states": [
        {"name": "Rest"},
        {"name": "Flinch", "clip": "Flinch", "transitions": [
          {"to": "Rest", "duration": 0.2, "exitTime": 1}]}],
       "anyState": [{"to": "Flinch", "duration": 0.1, "conditions": [{"parameter": "Hit"}]}]}],
    "clips": [)" +
         Clip("Idle", 5) + "," + Clip("Walk", 20) + "," + Clip("Run", 35) + "," + puff + "," +
         Clip("Flinch", 15) + "]}";
}

// The scene both benchmarks share. The constructor builds and warms it, so a benchmark that starts
// its counters afterwards leaves set-up out. The raw pointers refer to components added to scene
// objects and are not deleted here.
struct Level {
  engine::Runtime runtime;
  std::unique_ptr<engine::AnimatorController> controller;
  std::unique_ptr<engine::Sound> sound;
  std::vector<engine::Animator*> animators;
  std::vector<engine::Particles*> particles;
  std::vector<engine::SoundSource*> sources;
  int frame = 0;

  Level() {
    engine::AudioSystem::SetNullDeviceDefault(true);
    engine::Log::SetConsoleLevel(engine::LogLevel::Warning);
    std::vector<engine::Problem> problems;
    controller = engine::AnimatorController::FromText(ControllerText(), problems, "bench");
    // A controller with problems would measure something other than the intended load, so the run
    // stops at once.
    if (!problems.empty()) std::abort();
    // The samples are all zero: the sources play silence, yet each is a playing, looping sound.
    sound = engine::Sound::FromSamples(std::vector<std::int16_t>(2 * engine::Sound::kRate, 0));
    SceneObject::Create("Camera")->Add<engine::Listener>();
    for (int i = 0; i < kCharacters; ++i) {
      SceneObject* root = SceneObject::Create("Enemy" + std::to_string(i));
      // Places the characters on a grid ten wide: number 37 stands at x 7, z 3.
      root->GetTransform().SetPosition(
          Vec3(static_cast<float>(i % 10), 0, static_cast<float>(i / 10)));
      SceneObject* body = SceneObject::Create("Body", root);
      for (const char* name : {"Head", "ArmL", "ArmR"})
        SceneObject::Create(name, body)->Add<engine::SkinnedMesh>();
      SceneObject::Create("LegL", root)->Add<engine::SkinnedMesh>();
      SceneObject::Create("LegR", root)->Add<engine::SkinnedMesh>();
      body->Add<engine::SkinnedMesh>();
      auto* animator = root->Add<engine::Animator>();
      animator->SetController(controller.get());
      // Spreads the walk/run blend over seven steps from 0 to 1; character 3 gets 3/6 = 0.5,
      // halfway between the clips.
      animator->SetFloat("speed", static_cast<float>(i % 7) / 6.0f);
      animators.push_back(animator);
    }
    for (int i = 0; i < kParticleSystems; ++i) {
      // Created inactive and switched on only after the fields below are set, so the system starts
      // with its final settings.
      SceneObject* object = SceneObject::Create("Sparks", nullptr, false);
      auto* p = object->Add<engine::Particles>();
      // 200 particles a second, each living one second, settle at about 200 alive, below the cap
      // of 256.
      p->rateOverTime = 200.0f;
      p->maxParticles = 256;
      p->startLifetime = {1.0f, 1.0f};
      p->startSpeed = {1.0f, 3.0f};
      p->startSize = {0.05f, 0.2f};
      p->gravity = 0.5f;
      p->drag = 0.2f;
      p->sizeOverLife = engine::Curve::Linear(0, 1, 1, 0);
      p->colourOverLife.keys = {{0.0f, engine::Colour(1)}, {1.0f, engine::Colour(1, 1, 1, 0)}};
      p->simulationSpace = engine::SimulationSpace::WORLD;
      // A different seed for each system keeps them from all emitting the same pattern.
      p->seed = i + 1;
      object->SetActive(true);
      particles.push_back(p);
    }
    for (int i = 0; i < kSources; ++i) {
      auto* source = SceneObject::Create("Sound")->Add<engine::SoundSource>();
      source->SetSound(sound.get());
      source->SetLoop(true);
      source->SetSpatialBlend(1.0f);
      source->Play();
      sources.push_back(source);
    }
    // Fills the particle systems and gets the first cross-fades going before anything is measured.
    for (int i = 0; i < kWarmFrames; ++i) Frame();
  }

  // What the game does to its animators each frame: walking starts and stops and hits land,
  // staggered so that cross-fades are always running somewhere.
  void Steer() {
    ++frame;
    for (int i = 0; i < kCharacters; ++i) {
      engine::Animator* a = animators[static_cast<std::size_t>(i)];
      // Each character flips every 20 frames, five characters per frame. Character 0 stops at
      // frame 20 and walks from frame 40. At 60 frames a second the 0.3 s fade takes 18 of those
      // 20 frames.
      if ((frame + i) % 20 == 0) a->SetBool("walk", ((frame + i) / 20) % 2 == 0);
      // Hits fall only on frames divisible by 3, since 3 * i and 45 both are. Six or seven
      // characters are then hit together: at frame 45 they are 0, 15, 30 and so on up to 90.
      if ((frame + 3 * i) % 45 == 0) a->SetTrigger("Hit");
    }
  }

  void Frame() {
    Steer();
    runtime.Frame();
  }
};

// Measures a whole runtime frame, steering included.
void BM_AnimationFrame(benchmark::State& state) {
  Level level;
  std::uint64_t frames = 0;
  double nanoseconds = 0.0;
  // Read after Level is built, so its set-up allocations are not counted.
  const std::uint64_t allocationsBefore = engine::AllocationCount();
  for (auto _ : state) {
    const auto start = std::chrono::steady_clock::now();
    level.Frame();
    nanoseconds +=
        std::chrono::duration<double, std::nano>(std::chrono::steady_clock::now() - start).count();
    ++frames;
  }
  const std::uint64_t allocations = engine::AllocationCount() - allocationsBefore;
  // A snapshot taken once after the last frame, not an average. It shows whether the intended load
  // was really present; `fading` can reach at most 400, four layers on 100 characters.
  int live = 0, fading = 0;
  for (const engine::Particles* p : level.particles) live += p->ParticleCount();
  for (const engine::Animator* a : level.animators)
    for (int l = 0; l < a->LayerCount(); ++l) fading += a->IsInTransition(l);
  state.counters["ns_per_frame"] = nanoseconds / static_cast<double>(frames);
  state.counters["allocs_per_frame"] =
      static_cast<double>(allocations) / static_cast<double>(frames);
  state.counters["live_particles"] = live;
  state.counters["fading_layers"] = fading;
  state.counters["voices"] = level.runtime.System<engine::AudioSystem>().VoicesInUse();
}
BENCHMARK(BM_AnimationFrame)->Unit(benchmark::kMicrosecond);

// Advances the animators directly instead of running the runtime's frame, so particles and audio
// stay out of the time.
void BM_AnimatorsOnly(benchmark::State& state) {
  Level level;
  std::uint64_t frames = 0;
  double nanoseconds = 0.0;
  const std::uint64_t allocationsBefore = engine::AllocationCount();
  for (auto _ : state) {
    // Steering comes before the clock starts, so it is left out of ns_per_frame, while
    // allocs_per_frame covers the whole loop.
    level.Steer();
    const auto start = std::chrono::steady_clock::now();
    // A fixed step makes the animation advance equally on each pass, however fast the machine is.
    for (engine::Animator* a : level.animators) a->Advance(1.0f / 60.0f);
    nanoseconds +=
        std::chrono::duration<double, std::nano>(std::chrono::steady_clock::now() - start).count();
    ++frames;
  }
  const std::uint64_t allocations = engine::AllocationCount() - allocationsBefore;
  state.counters["ns_per_frame"] = nanoseconds / static_cast<double>(frames);
  state.counters["allocs_per_frame"] =
      static_cast<double>(allocations) / static_cast<double>(frames);
}
BENCHMARK(BM_AnimatorsOnly)->Unit(benchmark::kMicrosecond);

}  // namespace

// Supplies the main function that runs both registered benchmarks.
BENCHMARK_MAIN();
