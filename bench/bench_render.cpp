// One frame of drawing, under a (virtual) display: 100 characters of 7 rounded parts with
// their inflation weights, a ground of 200 tiles, 10 particle systems and a 300-rect UI with
// a few texts, a beam of two glowing bands, and characters fading near the eye. Reports
// "us_per_frame_cpu", the drawing thread's CPU time to build and submit a frame (each frame is
// finished outside the measurement, so the rasteriser's threads do not count; on software GL the
// driver's vertex work on this thread still does), of which "us_per_frame_prepare" is the engine's
// own gathering, sorting and buffer filling; "us_per_frame_wall" with the waits; "draw_calls"
// (target at most 60: identical meshes are instanced) and "allocs_per_frame" over the whole frame
// (target 0).

#include <benchmark/benchmark.h>

#include <epoxy/gl.h>

#include <cstdlib>
#include <memory>
#include <string>

#include "engine/anim/Particles.h"
#include "engine/anim/SkinnedMesh.h"
#include "engine/core/AllocCounter.h"
#include "engine/core/Runtime.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Services.h"
#include "engine/core/Transform.h"
#include "engine/device/RenderSystem.h"
#include "engine/device/Window.h"
#include "engine/platform/Screen.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/LineView.h"
#include "engine/render/MeshView.h"
#include "engine/render/NearFade.h"
#include "engine/render/ParticleLook.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/Rect.h"
#include "engine/ui/Text.h"

namespace {

using engine::Vec2;
using engine::Vec3;

// Measures what one frame costs the drawing thread in a crowded, fixed scene. The Add functions
// fill the current scene with characters, ground, sparks and UI. BM_RenderFrame opens a hidden
// window, starts the renderer, calls them once and draws warm-up frames before it counts anything.
// Each measured pass then runs one whole runtime frame and adds that frame's renderer statistics
// and allocation difference to running sums, which become averages at the end. The window must be
// open before the renderer starts, since OpenGL calls need a current context.
constexpr int kCharacters = 100;
constexpr int kTiles = 200;
constexpr int kParticleSystems = 10;
constexpr int kRects = 300;
constexpr int kWarmFrames = 30;

// Sets four fields and leaves any others of the primitive at their defaults.
engine::MeshPrimitive Primitive(engine::PrimitiveKind kind, Vec3 size, float radius, float height) {
  engine::MeshPrimitive p;
  p.kind = kind;
  p.size = size;
  p.radius = radius;
  p.height = height;
  return p;
}

// Lays characters out in rows of ten, centred on x = 0. Index 37 is column 7 of row 3, so x = 7 *
// 1.6 - 7.2 = 4.0 and z = 6 + 3 * 2 = 12.
void AddCharacter(int index) {
  using K = engine::PrimitiveKind;
  struct Part {
    const char* name;
    engine::MeshPrimitive primitive;
    Vec3 at;
  };
  // The two arms share one shape and so do the two legs, so the seven parts need only five
  // different primitives, the same for every character. Changing a size per character would break
  // up the identical meshes that instancing relies on.
  const Part parts[] = {
      {"Head", Primitive(K::SPHERE, Vec3(1), 0.25f, 0), Vec3(0, 1.75f, 0)},
      {"TopBody", Primitive(K::ROUNDED_BOX, Vec3(0.6f, 0.5f, 0.35f), 0.12f, 0), Vec3(0, 1.3f, 0)},
      {"BottomBody", Primitive(K::ROUNDED_BOX, Vec3(0.5f, 0.35f, 0.3f), 0.1f, 0),
       Vec3(0, 0.95f, 0)},
      {"LeftArm", Primitive(K::CAPSULE, Vec3(1), 0.1f, 0.6f), Vec3(-0.42f, 1.3f, 0)},
      {"RightArm", Primitive(K::CAPSULE, Vec3(1), 0.1f, 0.6f), Vec3(0.42f, 1.3f, 0)},
      {"LeftLeg", Primitive(K::CAPSULE, Vec3(1), 0.12f, 0.8f), Vec3(-0.15f, 0.4f, 0)},
      {"RightLeg", Primitive(K::CAPSULE, Vec3(1), 0.12f, 0.8f), Vec3(0.15f, 0.4f, 0)},
  };
  auto* root = engine::SceneObject::Create("Enemy");
  root->GetTransform().SetPosition(Vec3(static_cast<float>(index % 10) * 1.6f - 7.2f, 0,
                                        6.0f + static_cast<float>(index / 10) * 2.0f));
  for (const Part& part : parts) {
    auto* object = engine::SceneObject::Create(part.name, root);
    object->GetTransform().SetLocalPosition(part.at);
    auto* mesh = object->Add<engine::SkinnedMesh>();
    mesh->SetPrimitive(part.primitive);
    // Green runs from 0.45 to 0.846 over the hundred characters, so colour differs between
    // characters but not between the parts of one.
    mesh->SetColour(engine::Colour(0.9f, 0.45f + 0.004f * static_cast<float>(index), 0.5f, 1));
    // 13 and 100 share no factor, so the hundred characters get a hundred different weights from 0
    // to 99; index 8 gives 104 % 100 = 4.
    mesh->SetShapeWeight(0, static_cast<float>((index * 13) % 100));
  }
}

void AddGround() {
  for (int i = 0; i < kTiles; ++i) {
    auto* tile = engine::SceneObject::Create("Tile");
    // Tiles are 2 wide and spaced 2 apart, so they meet without gaps. With a height of 0.2 and a
    // centre at -0.1, their top lies at y = 0, where the characters' roots stand.
    tile->GetTransform().SetPosition(
        Vec3(static_cast<float>(i % 10) * 2.0f - 9.0f, -0.1f, static_cast<float>(i / 10) * 2.0f));
    auto* view = tile->Add<engine::MeshView>();
    view->primitive = Primitive(engine::PrimitiveKind::BOX, Vec3(2.0f, 0.2f, 2.0f), 0.5f, 2.0f);
    // Ten tiles to a row is an even number, so odd and even give stripes along z, not a
    // chequerboard.
    view->material.baseColour =
        (i % 2) ? engine::Colour(0.6f, 0.85f, 0.5f, 1) : engine::Colour(0.55f, 0.8f, 0.45f, 1);
    view->castShadows = false;
  }
}

void AddParticles() {
  for (int i = 0; i < kParticleSystems; ++i) {
    auto* object = engine::SceneObject::Create("Sparks");
    object->GetTransform().SetPosition(Vec3(static_cast<float>(i) * 1.5f - 7.0f, 1.0f, 8.0f));
    auto* sparks = object->Add<engine::Particles>();
    sparks->rateOverTime = 60.0f;
    sparks->startLifetime = {1.5f, 2.0f};
    sparks->startSize = {0.1f, 0.3f};
    // At 60 a second and lives of 1.5 to 2 seconds, about 90 to 120 particles are alive once the
    // flow is steady, so this cap is not reached.
    sparks->maxParticles = 200;
    sparks->simulationSpace = engine::SimulationSpace::WORLD;
    // Half of the systems blend additively and half do not, so both ways of drawing are measured.
    object->Add<engine::ParticleLook>()->additive = i % 2 == 0;
  }
}

void AddUi() {
  auto* canvasObject = engine::SceneObject::Create("Canvas");
  canvasObject->Add<engine::ui::Canvas>();
  for (int i = 0; i < kRects; ++i) {
    auto* object = engine::SceneObject::Create("Rect", canvasObject);
    auto* rect = object->Add<engine::ui::Rect>();
    rect->SetAnchors(Vec2(0), Vec2(0));
    // Twenty to a row makes 15 rows. A 40-unit square every 50 across and 60 up leaves gaps, so
    // the rects don't overlap.
    rect->SetOffset(Vec2(40.0f + static_cast<float>(i % 20) * 50.0f,
                         300.0f + static_cast<float>(i / 20) * 60.0f));
    rect->SetSizeBeyondAnchors(Vec2(40, 40));
    // True for 0, 30 and so on to 270: ten texts, and 290 images.
    if (i % 30 == 0) {
      auto* text = object->Add<engine::ui::Text>();
      text->SetText("Level 12");
      text->fontSize = 30.0f;
    } else {
      object->Add<engine::ui::Image>()->color = engine::Colour(1, 1, 1, 0.6f);
    }
  }
}

void BM_RenderFrame(benchmark::State& state) {
  const char* display = std::getenv("DISPLAY");
  if (!display || !*display) {
    state.SkipWithError("no display: run under xvfb-run");
    return;
  }
  engine::Services services;  // the window sets the screen: the next benchmark starts afresh
  engine::WindowOptions options;
  options.hidden = true;
  options.vsync = false;
  std::string error;
  auto window = engine::Window::Open(options, error);
  if (!window) {
    state.SkipWithError(error.c_str());
    return;
  }
  // Declared after the window, so it is destroyed before it, on the early return below as well.
  engine::Runtime runtime;
  auto& renderer = runtime.System<engine::RenderSystem>();
  if (!renderer.Init(error)) {
    state.SkipWithError(error.c_str());
    return;
  }
  auto* cameraObject = engine::SceneObject::Create("Camera");
  cameraObject->GetTransform().SetPosition(Vec3(0, 3, -6));
  cameraObject->GetTransform().LookAt(Vec3(0, 0, 12));
  cameraObject->Add<engine::Camera>();
  cameraObject->Add<engine::NearFade>()->layers = {"Default"};
  // Both bands run between the same two points, a thin additive one over a wider blended one. They
  // start 0.6 in front of the camera along z.
  for (const bool additive : {false, true}) {
    auto* band = engine::SceneObject::Create("Beam")->Add<engine::LineView>();
    band->additive = additive;
    band->width = additive ? 0.03f : 0.08f;
    band->SetPoints(Vec3(0.3f, 2.6f, -5.4f), Vec3(0, 1.3f, 8));
  }
  engine::SceneObject::Create("Sun")->Add<engine::Light>()->GetTransform().SetEuler(
      Vec3(50, -30, 0));
  for (int i = 0; i < kCharacters; ++i) AddCharacter(i);
  AddGround();
  AddParticles();
  AddUi();
  // First-use work and buffer growth fall in these frames, outside the averages.
  for (int i = 0; i < kWarmFrames; ++i) runtime.Frame();
  glFinish();

  // The names cross over at the end: cpu gathers cpuMicroseconds and is reported as the wall
  // figure, while thread gathers threadMicroseconds and is reported as the CPU figure.
  double cpu = 0.0;
  double thread = 0.0;
  double prepare = 0.0;
  double drawCalls = 0.0;
  std::uint64_t allocations = 0;
  long frames = 0;
  for (auto _ : state) {
    const std::uint64_t before = engine::AllocationCount();
    runtime.Frame();
    allocations += engine::AllocationCount() - before;
    cpu += renderer.Stats().cpuMicroseconds;
    thread += renderer.Stats().threadMicroseconds;
    prepare += renderer.Stats().prepareMicroseconds;
    drawCalls += renderer.Stats().drawCalls;
    ++frames;
    // Finishing here also keeps one frame's queued drawing from delaying the next measured frame.
    state.PauseTiming();
    glFinish();  // the software rasteriser's time is not the figure
    state.ResumeTiming();
  }
  const double n = static_cast<double>(frames);
  state.counters["us_per_frame_cpu"] = thread / n;
  state.counters["us_per_frame_prepare"] = prepare / n;
  state.counters["us_per_frame_wall"] = cpu / n;
  state.counters["draw_calls"] = drawCalls / n;
  state.counters["allocs_per_frame"] = static_cast<double>(allocations) / n;
  // This and the particle count come from the last frame alone, not from an average.
  state.counters["instances"] = renderer.Stats().instances;
  state.counters["particles"] = renderer.Stats().particles;
}
// A fixed count keeps the library from calling the function again with growing counts, which would
// rebuild the scene each time.
BENCHMARK(BM_RenderFrame)->Iterations(200)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
