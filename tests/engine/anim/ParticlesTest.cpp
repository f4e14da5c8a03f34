/*
 * Checks particle counts, positions, colours and sizes against values worked out by hand for a
 * fixed step of 0.125 s. All tests but the last build their systems through one scene helper,
 * advance the runtime by a known number of frames and then read ParticleCount() and Live(). Where
 * an exact value is expected, the random ranges have equal ends or the seed is fixed. The last
 * test takes its system from a scene file instead.
 */
#include <gtest/gtest.h>

#include <functional>
#include <utility>
#include <vector>

#include "engine/anim/AnimationSystem.h"
#include "engine/anim/Particles.h"
#include "engine/assets/AssetDatabase.h"
#include "engine/core/Runtime.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/math/Random.h"
#include "tests/engine/math/Approx.h"

namespace {

using engine::Particles;
using engine::Vec3;
using testutil::VecNear;

struct ParticleScene {
  // An eighth of a second is exact in binary floating point, so eight frames make exactly 1 s and
  // checks at a boundary do not depend on rounding.
  engine::Runtime runtime{engine::RuntimeOptions{0.125}};

  // A system set up by `configure` before it is created (so before it plays on creation).
  Particles* Make(const std::function<void(Particles&)>& configure, Vec3 at = Vec3(0)) {
    // Created inactive, so that adding the component does not yet run its lifecycle;
    // SetActive(true) does that once the settings are in place.
    engine::SceneObject* object = engine::SceneObject::Create("Sparks", nullptr, false);
    object->GetTransform().SetPosition(at);
    auto* particles = object->Add<Particles>();
    // These defaults come before `configure`, so a test emits only what it asks for and can still
    // override both.
    particles->rateOverTime = 0.0f;
    particles->seed = 7;
    configure(*particles);
    object->SetActive(true);
    return particles;
  }
};

}  // namespace

// A case runs nine frames before the system goes, 1.125 s of a 2 s cycle, so the burst cannot
// repeat. In the second case a burst of 10 meets a limit of 5 and only 5 particles appear.
TEST(Particles, BurstsFillTheBufferOnceAndParticlesExpireWithTheirLifetime) {
  ParticleScene scene;
  const struct {
    int burst, max;
    float lifetime;
    int expected;
  } cases[] = {{30, 1000, 1.0f, 30}, {10, 5, 1.0f, 5}};
  for (const auto& c : cases) {
    Particles* p = scene.Make([&](Particles& s) {
      s.bursts = {{0.0f, c.burst}};
      s.maxParticles = c.max;
      s.startLifetime = {c.lifetime, c.lifetime};
      s.duration = 2.0f;
    });
    scene.runtime.RunFrames(1);
    EXPECT_EQ(p->ParticleCount(), c.expected) << "emitted at age 0 by the first frame";
    scene.runtime.RunFrames(7);  // aged 0.875 s
    EXPECT_EQ(p->ParticleCount(), c.expected);
    scene.runtime.RunFrames(1);  // aged 1 s: gone
    EXPECT_EQ(p->ParticleCount(), 0);
    EXPECT_TRUE(p->IsPlaying()) << "a looping system keeps playing";
    engine::Destroy(&p->Owner());
    scene.runtime.RunFrames(1);
  }
}

TEST(Particles, StopEndsEmissionAndLiveParticlesFinish) {
  ParticleScene scene;
  Particles* p = scene.Make([](Particles& s) {
    s.rateOverTime = 40.0f;  // five per frame
    s.startLifetime = {0.5f, 0.5f};
  });
  // A particle lives 0.5 s, or four frames, so from the fifth frame on five arrive as five expire:
  // 4 * 5 = 20.
  scene.runtime.RunFrames(8);
  EXPECT_EQ(p->ParticleCount(), 20) << "a steady half-second of particles";
  p->Stop();
  EXPECT_FALSE(p->IsPlaying());
  const int expected[] = {15, 10, 5, 0};
  for (int count : expected) {
    scene.runtime.RunFrames(1);
    EXPECT_EQ(p->ParticleCount(), count);
  }
  p->Play();
  scene.runtime.RunFrames(1);
  EXPECT_EQ(p->ParticleCount(), 5);
  p->Clear();
  EXPECT_EQ(p->ParticleCount(), 0);
}

// A 0.5 s cycle is four frames. The looping system emits 2 + 1, then 2 more as the next cycle
// starts in the fourth frame, giving 5; four frames later it has added 1 + 2, giving 8. Lifetimes
// of 10 s keep expiry out of the counts.
TEST(Particles, ACycleThatDoesNotLoopStopsAndBurstsRepeatEachLoop) {
  ParticleScene scene;
  Particles* once = scene.Make([](Particles& s) {
    s.loop = false;
    s.duration = 0.5f;
    s.bursts = {{0.25f, 3}};
    s.startLifetime = {10.0f, 10.0f};
  });
  Particles* looping = scene.Make([](Particles& s) {
    s.duration = 0.5f;
    s.bursts = {{0.0f, 2}, {0.25f, 1}};
    s.startLifetime = {10.0f, 10.0f};
  });
  scene.runtime.RunFrames(4);  // 0.5 s: one cycle, and the next one's start
  EXPECT_FALSE(once->IsPlaying());
  EXPECT_EQ(once->ParticleCount(), 3);
  EXPECT_EQ(looping->ParticleCount(), 5);
  scene.runtime.RunFrames(4);
  EXPECT_EQ(once->ParticleCount(), 3);
  EXPECT_EQ(looping->ParticleCount(), 8);
}

TEST(Particles, EmitAtPlacesOneParticleAndSettingsOverrideTheStart) {
  ParticleScene scene;
  Particles* p = scene.Make(
      [](Particles& s) {
        s.playOnCreate = false;
        s.simulationSpace = engine::SimulationSpace::WORLD;
        s.startSpeed = {0.0f, 0.0f};
        s.startColour = {engine::Colour(1, 0, 0, 1), engine::Colour(1, 0, 0, 1)};
      },
      Vec3(5, 0, 0));
  p->EmitAt(Vec3(1, 2, 3));
  ASSERT_EQ(p->ParticleCount(), 1);
  EXPECT_TRUE(VecNear(p->Live()[0].position, Vec3(1, 2, 3)));
  EXPECT_EQ(p->Live()[0].colour, engine::Colour(1, 0, 0, 1));

  engine::ParticleEmitSettings settings;
  settings.colour = engine::Colour(0, 0, 1, 1);
  settings.velocity = Vec3(0, 8, 0);
  p->Emit(settings, 2);
  p->Emit(1);  // from the shape at the object, in world space
  ASSERT_EQ(p->ParticleCount(), 4);
  EXPECT_EQ(p->Live()[1].colour, engine::Colour(0, 0, 1, 1));
  // Indices follow the order of emission: 0 from EmitAt, 1 and 2 from the settings, 3 from the
  // plain Emit. The tolerance leaves room for the shape's small offset.
  EXPECT_TRUE(VecNear(p->Live()[3].position, Vec3(5, 0, 0), 0.11f));
  scene.runtime.RunFrames(1);
  EXPECT_TRUE(VecNear(p->Live()[1].position, Vec3(5, 1, 0), 0.11f));
  EXPECT_FALSE(p->IsPlaying()) << "emitting by hand does not start the system";
}

TEST(Particles, GravityDragAndOverLifeCurvesShapeEachParticle) {
  ParticleScene scene;
  Particles* p = scene.Make([](Particles& s) {
    s.playOnCreate = false;
    s.startSpeed = {0.0f, 0.0f};
    s.startSize = {2.0f, 2.0f};
    s.startLifetime = {2.0f, 2.0f};
    s.gravity = 1.0f;
    s.sizeOverLife = engine::Curve::Linear(0, 1, 1, 0);
    s.colourOverLife.keys = {{0.0f, engine::Colour(1)}, {1.0f, engine::Colour(0, 0, 0, 0)}};
  });
  p->Emit(1);
  // One second of gravity gives a speed of 9.81, the size curve halves the start size of 2, and
  // alpha is halfway from 1 to 0.
  scene.runtime.RunFrames(8);  // 1 s: half its life
  const engine::Particle& q = p->Live()[0];
  EXPECT_NEAR(q.velocity.y, -9.81f, 1e-4f);
  EXPECT_NEAR(q.size, 1.0f, 1e-5f);
  EXPECT_NEAR(q.colour.w, 0.5f, 1e-5f);

  // Gravity is added before drag applies: (-9.81 - 1.22625) * (1 - 4 * 0.125) is about -5.518. The
  // reverse order would give about -6.13.
  p->drag = 4.0f;  // half the velocity goes each 1/8 s frame
  scene.runtime.RunFrames(1);
  EXPECT_NEAR(p->Live()[0].velocity.y, (-9.81f - 9.81f * 0.125f) * 0.5f, 1e-4f);
}

TEST(Particles, TheSameSeedGivesTheSameParticles) {
  ParticleScene scene;
  auto configure = [](std::int64_t seed) {
    return [seed](Particles& s) {
      s.seed = seed;
      s.rateOverTime = 30.0f;
      s.shape = engine::EmitShape::SPHERE;
      s.shapeRadius = 1.0f;
      s.startSpeed = {0.5f, 3.0f};
      s.startLifetime = {0.5f, 2.0f};
      s.startSize = {0.1f, 0.4f};
    };
  };
  Particles* a = scene.Make(configure(11));
  Particles* b = scene.Make(configure(11));
  Particles* c = scene.Make(configure(12));
  // 20 frames are 2.5 s, past the longest lifetime of 2 s, so the comparison also covers the order
  // left after particles expire. At 30 per second a frame is due 3.75 particles, so the handling
  // of fractions must match too.
  scene.runtime.RunFrames(20);
  ASSERT_EQ(a->ParticleCount(), b->ParticleCount());
  ASSERT_GT(a->ParticleCount(), 10);
  bool differs = false;
  for (int i = 0; i < a->ParticleCount(); ++i) {
    EXPECT_EQ(a->Live()[i].position, b->Live()[i].position);
    EXPECT_EQ(a->Live()[i].size, b->Live()[i].size);
    // The count is tested first, so `c` is not indexed past its end when it holds fewer particles.
    differs = differs || i >= c->ParticleCount() || a->Live()[i].position != c->Live()[i].position;
  }
  EXPECT_TRUE(differs) << "another seed, other draws";
  EXPECT_EQ(scene.runtime.System<engine::AnimationSystem>().ParticlesCount(), 3);
}

TEST(Particles, AnUnseededSystemDrawsItsSeedForLooksAndLeavesTheSharedSequenceAlone) {
  // Adding an effect to a rig must not change where the next ragdoll drifts.
  const engine::Pcg32 saved = engine::Random::Generator();
  const engine::Pcg32 savedLooks = engine::Random::Looks();
  // Runs one effect under the given seed and returns the next shared draw with the particle
  // positions. The positions are copied because the scene ends with the call.
  auto sparks = [](std::uint64_t runSeed) {
    ParticleScene scene;
    engine::Random::Seed(runSeed);
    Particles* p = scene.Make([](Particles& s) {
      s.seed = 0;
      s.bursts = {{0.0f, 20}};
      s.shape = engine::EmitShape::SPHERE;
      s.startSpeed = {0.5f, 3.0f};
    });
    scene.runtime.RunFrames(1);
    const float shared = engine::Random::Value();
    std::vector<Vec3> at;
    for (int i = 0; i < p->ParticleCount(); ++i) at.push_back(p->Live()[i].position);
    return std::pair(shared, at);
  };
  engine::Random::Seed(5);
  // The first shared value after seeding with 5 and no system present; sparks(5) must return the
  // same one.
  const float untouched = engine::Random::Value();
  const auto [shared, at] = sparks(5);
  EXPECT_EQ(shared, untouched) << "the system took its seed from the shared sequence";
  EXPECT_EQ(sparks(5).second, at) << "the run's seed decides the particles too";
  ASSERT_EQ(at.size(), 20u);
  engine::Random::Generator() = saved;
  engine::Random::Looks() = savedLooks;
}

TEST(Particles, AFixtureSceneAuthorsAWorldSpaceFountain) {
  engine::Runtime runtime{engine::RuntimeOptions{0.125}};
  engine::AssetDatabase database(PUFFBALL_TEST_FIXTURES "/anim");
  database.SetLogProblems(false);
  const auto roots = database.LoadScene("scenes/Effects.scene.json", runtime.GetScene());
  ASSERT_EQ(roots.size(), 1u);
  EXPECT_EQ(engine::FormatProblems(database.Problems()), "");
  auto* fountain = roots[0]->Get<Particles>();
  const struct {
    // Frames add up from step to step: the first burst gives 8, 12 more by frame 4 make 20, the
    // first 8 are gone by frame 7, and the next second's 8 make 20 again in frame 8.
    int frames, count;
  } steps[] = {{1, 8}, {3, 20}, {3, 12}, {1, 20}};  // bursts at 0 and 0.5 s of each second
  for (const auto& step : steps) {
    runtime.RunFrames(step.frames);
    EXPECT_EQ(fountain->ParticleCount(), step.count) << runtime.GetClock().Frame();
  }
  // New ones start at the fountain (world space) with the gradient's first colour.
  const engine::Particle& fresh = fountain->Live()[fountain->ParticleCount() - 1];
  // The newest particle is last in Live(). These bounds accept any distance up to 0.21 from the
  // emitter.
  EXPECT_NEAR(glm::length(fresh.position - Vec3(0, 1, 0)), 0.1f, 0.11f);
  EXPECT_FLOAT_EQ(fresh.colour.w, 1.0f);
}
