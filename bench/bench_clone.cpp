// Cost of copying a template: a 40-object hierarchy with 60 components (plus transforms),
// loaded from JSON, cloned into a live scene with its lifecycle. Reports ns_per_clone and
// allocs_per_clone; the target is 50 µs or less per clone.

#include <benchmark/benchmark.h>

#include <chrono>
#include <string>

#include "engine/core/AllocCounter.h"
#include "engine/assets/AssetDatabase.h"
#include "engine/assets/Clone.h"
#include "engine/assets/TypeRegistry.h"
#include "engine/core/Runtime.h"
#include "engine/core/Transform.h"

namespace bench {

/// A walker like the game's enemies: tuning numbers, a target inside the copy, waypoints.
class Walker : public engine::Component {
  ENGINE_TYPE(Walker)
 public:
  float speed = 1.0f;
  float turnRate = 90.0f;
  engine::Vec3 offset{0.0f};
  engine::Ref<engine::Transform> target;
  std::vector<engine::Ref<engine::Transform>> waypoints;
  void OnCreate() override { ++created; }
  void OnFrame() override {}
  static inline int created = 0;
};

/// An inflatable part: a ratio, a curve, a link back to its owner.
class Part : public engine::Component {
  ENGINE_TYPE(Part)
 public:
  float ratio = 0.0f;
  int index = 0;
  engine::Ref<Walker> owner;
  void OnEnabled() override {}
};

}  // namespace bench

ENGINE_FIELDS(bench::Walker, engine::Component) {
  t.Field("speed", &bench::Walker::speed);
  t.Field("turnRate", &bench::Walker::turnRate);
  t.Field("offset", &bench::Walker::offset);
  t.Field("target", &bench::Walker::target);
  t.Field("waypoints", &bench::Walker::waypoints);
}

ENGINE_FIELDS(bench::Part, engine::Component) {
  t.Field("ratio", &bench::Part::ratio);
  t.Field("index", &bench::Part::index);
  t.Field("owner", &bench::Part::owner);
}

namespace {

// Root (id 1, a Walker, id 1000) with 3 limbs of 13 objects each: 40 objects. Every object
// holds a Part; every other limb object also a Walker: 1 + 39 + 20 = 60 components.
std::string TemplateText() {
  int nextId = 2;
  int walkers = 1;
  std::string limbs;
  for (int limb = 0; limb < 3; ++limb) {
    std::string chain;
    for (int depth = 12; depth >= 0; --depth) {
      const int id = nextId++;
      std::string components = R"({"type": "Part", "ratio": 0.5, "index": )" +
                               std::to_string(depth) + R"(, "owner": {"ref": 1000}})";
      if (depth % 2 == 0 && walkers < 20) {
        ++walkers;
        components +=
            R"(, {"type": "Walker", "speed": 2.5, "target": {"ref": 1}, "offset": [0, 1, 0]})";
      }
      chain = R"({"id": )" + std::to_string(id) + R"(, "name": "Bone)" + std::to_string(id) +
              R"(", "transform": {"position": [0, 0.25, 0]}, "components": [)" + components + "]" +
              (chain.empty() ? "" : R"(, "children": [)" + chain + "]") + "}";
    }
    if (!limbs.empty()) limbs += ", ";
    limbs += chain;
  }
  return R"({"id": 1, "name": "Doll", "components": [{"type": "Walker", "id": 1000, "target": {"ref": 2},)"
         R"( "waypoints": [{"ref": 2}, {"ref": 15}, {"ref": 28}, {"ref": 40}]}, {"type": "Part", "owner": {"ref": 1000}}],)"
         R"( "children": [)" +
         limbs + "]}";
}

int Count(const engine::SceneObject& o, int* components) {
  int n = 1;
  *components += o.ComponentCount() - 1;
  for (int i = 0; i < o.ChildCount(); ++i) n += Count(*o.Child(i), components);
  return n;
}

void BM_CloneTemplate(benchmark::State& state) {
  auto source = std::make_unique<engine::MemorySource>();
  source->Add("Doll.template.json", TemplateText());
  engine::AssetDatabase db(std::move(source));
  engine::SceneObject* doll = db.LoadTemplate("Doll.template.json");
  if (!doll || db.HasProblems()) {
    state.SkipWithError(engine::FormatProblems(db.Problems()).c_str());
    return;
  }
  int components = 0;
  const int objects = Count(*doll, &components);

  engine::Runtime runtime;
  engine::SceneObject* container = engine::SceneObject::Create("Container");
  constexpr int kBatch = 64;
  std::int64_t clones = 0;
  std::int64_t nanoseconds = 0;
  std::uint64_t allocated = 0;
  // Warm: the clone scratch space and the runtime's lists reach their size.
  for (int i = 0; i < 4; ++i)
    engine::Clone(*doll, container, engine::Vec3(0), engine::IdentityQuat(), true);
  for (auto _ : state) {
    const std::uint64_t allocationsBefore = engine::AllocationCount();
    const auto start = std::chrono::steady_clock::now();
    engine::SceneObject* copy =
        engine::Clone(*doll, container, engine::Vec3(1, 0, 0), engine::IdentityQuat(), true);
    const auto end = std::chrono::steady_clock::now();
    allocated += engine::AllocationCount() - allocationsBefore;
    nanoseconds += std::chrono::duration_cast<std::chrono::nanoseconds>(end - start).count();
    ++clones;
    benchmark::DoNotOptimize(copy);
    if (clones % kBatch == 0) {
      state.PauseTiming();
      while (container->ChildCount() > 0) engine::DestroyNow(container->Child(0));
      state.ResumeTiming();
    }
  }
  state.counters["ns_per_clone"] = static_cast<double>(nanoseconds) / static_cast<double>(clones);
  state.counters["allocs_per_clone"] = static_cast<double>(allocated) / static_cast<double>(clones);
  state.counters["objects"] = objects;
  state.counters["components"] = components;
}
BENCHMARK(BM_CloneTemplate)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
