/*
 * Checks generated meshes first as bare geometry, then through the SkinnedMesh component that
 * wears them. Meshes are built from a MeshPrimitive and carry one blend shape, "inflated", whose
 * weight runs from 0 to 100. The component tests then cover weight clamping, templates that author
 * primitives or mesh files, and the fallback when a mesh file is broken. Those tests create a
 * Runtime before any scene object or asset.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "engine/anim/SkinnedMesh.h"
#include "engine/assets/AssetDatabase.h"
#include "engine/assets/Clone.h"
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/core/SceneObject.h"
#include "engine/mesh/Mesh.h"
#include "tests/engine/math/Approx.h"

namespace {

using engine::Mesh;
using engine::MeshPrimitive;
using engine::PrimitiveKind;
using engine::Vec3;
using testutil::VecNear;

struct PrimitiveCase {
  const char* name;
  MeshPrimitive primitive;
  Vec3 size;  // expected bounds size
};

// Sets all four parameters whatever the kind; callers pass {} or 0 for those the kind has no use
// for.
MeshPrimitive Primitive(PrimitiveKind kind, Vec3 size, float radius, float height) {
  MeshPrimitive p;
  p.kind = kind;
  p.size = size;
  p.radius = radius;
  p.height = height;
  return p;
}

// The expected sizes show how parameters are read: a capsule's height includes its caps (1.5 with
// radius 0.25 gives bounds 1.5 high), and a plane ignores size.y, so its bounds are flat.
const PrimitiveCase kPrimitives[] = {
    {"box", Primitive(PrimitiveKind::BOX, {1, 2, 3}, 0, 0), {1, 2, 3}},
    {"rounded box", Primitive(PrimitiveKind::ROUNDED_BOX, {1, 2, 3}, 0.2f, 0), {1, 2, 3}},
    {"sphere", Primitive(PrimitiveKind::SPHERE, {}, 0.5f, 0), {1, 1, 1}},
    {"capsule", Primitive(PrimitiveKind::CAPSULE, {}, 0.25f, 1.5f), {0.5f, 1.5f, 0.5f}},
    {"cylinder", Primitive(PrimitiveKind::CYLINDER, {}, 0.5f, 2.0f), {1, 2, 1}},
    {"plane", Primitive(PrimitiveKind::PLANE, {4, 1, 2}, 0, 0), {4, 0, 2}},
};

}  // namespace

// Runs the same checks over each row of the table, so a new primitive kind needs only a row there,
// provided it is convex and centred on the origin.
TEST(Mesh, EveryPrimitiveIsClosedOutwardAndSwellsWhenInflated) {
  for (const PrimitiveCase& c : kPrimitives) {
    SCOPED_TRACE(c.name);
    const auto mesh = Mesh::Build(c.primitive);
    EXPECT_TRUE(mesh->Problems().empty());
    // Sphere rows and cylinder rims wrap round, so sizes match to the chord of a segment.
    EXPECT_TRUE(VecNear(mesh->Bounds().Size(), c.size, 0.02f));
    ASSERT_EQ(mesh->ShapeCount(), 1);
    EXPECT_EQ(mesh->Shape(0).name, "inflated");

    // Every triangle faces away from the centre (all primitives are convex), or up for a plane.
    const auto& p = mesh->Positions();
    const auto& idx = mesh->Indices();
    int inward = 0;
    // Three indices make a triangle, and the cross product of two of its edges points to the side
    // its winding faces. With the mesh centred on the origin, the centroid itself serves as the
    // outward direction.
    for (std::size_t t = 0; t < idx.size(); t += 3) {
      const Vec3 face = glm::cross(p[idx[t + 1]] - p[idx[t]], p[idx[t + 2]] - p[idx[t]]);
      const Vec3 centroid = (p[idx[t]] + p[idx[t + 1]] + p[idx[t + 2]]) / 3.0f;
      const Vec3 out = c.primitive.kind == PrimitiveKind::PLANE ? Vec3(0, 1, 0) : centroid;
      // The small tolerance lets through triangles with next to no area, whose cross product is
      // about zero and may round to either sign.
      if (glm::dot(face, out) < -1e-9f) ++inward;
    }
    EXPECT_EQ(inward, 0);

    // Inflated, it grows; normals stay unit length after blending.
    const float full[] = {100.0f};
    const engine::MeshBounds inflated = mesh->DeformedBounds(full);
    // The three axes are summed, so a shape need not grow along each of them, only in total.
    EXPECT_GT(inflated.Size().x + inflated.Size().y + inflated.Size().z,
              c.size.x + c.size.y + c.size.z);
    // Deform fills buffers supplied by the caller, sized here to one entry per vertex.
    std::vector<Vec3> positions(p.size()), normals(p.size());
    mesh->Deform(full, positions, normals);
    for (const Vec3& n : normals) ASSERT_NEAR(glm::length(n), 1.0f, 1e-4f);
  }
}

TEST(Mesh, DeformedPositionFollowsTheWeight) {
  const auto mesh = Mesh::Build(Primitive(PrimitiveKind::SPHERE, {}, 0.5f, 0));
  // Vertex 0 is the top pole; the inflated sphere is a quarter larger.
  ASSERT_TRUE(VecNear(mesh->Positions()[0], Vec3(0, 0.5f, 0)));
  // Weights are percentages of the shape's offset: at 50 the pole rises by half of 0.125, from 0.5
  // to 0.5625. Weights of 150 and -20 act as 100 and 0.
  const struct {
    float weight;
    float y;
  } cases[] = {{0, 0.5f}, {50, 0.5625f}, {100, 0.625f}, {150, 0.625f}, {-20, 0.5f}};
  for (const auto& c : cases) {
    const float w[] = {c.weight};
    EXPECT_TRUE(VecNear(mesh->DeformedPosition(0, w), Vec3(0, c.y, 0))) << c.weight;
  }
  // A box's face centres bulge by a quarter while its corners hold about where they were.
  const auto box = Mesh::Build(Primitive(PrimitiveKind::BOX, {2, 2, 2}, 0, 0));
  const float full[] = {100.0f};
  // On a box of side 2 a face centre lies 1 from the origin and a corner sqrt(3), about 1.732, so
  // distance alone tells them apart. Other vertices are not checked.
  for (int v = 0; v < box->VertexCount(); ++v) {
    const Vec3 p = box->Positions()[v];
    const float length = glm::length(p);
    const float inflated = glm::length(box->DeformedPosition(v, full));
    if (std::abs(length - 1.0f) < 1e-5f) {
      EXPECT_NEAR(inflated, 1.25f, 1e-4f);
    }
    if (std::abs(length - std::sqrt(3.0f)) < 1e-5f) {
      EXPECT_NEAR(inflated, std::sqrt(3.0f), 0.05f);
    }
  }
}

// Compares addresses, not contents: equal parameters must yield the very same mesh, and a radius
// differing by 0.01 must yield another.
TEST(Mesh, EqualPrimitivesShareOneMesh) {
  MeshPrimitive a = Primitive(PrimitiveKind::CAPSULE, {}, 0.3f, 1.0f);
  MeshPrimitive b = a;
  EXPECT_EQ(Mesh::Shared(a).get(), Mesh::Shared(b).get());
  b.radius = 0.31f;
  EXPECT_NE(Mesh::Shared(a).get(), Mesh::Shared(b).get());
}

TEST(SkinnedMesh, WeightsAreClampedAndABadIndexIsAnErrorNamingTheObject) {
  engine::Runtime runtime;
  engine::SceneObject* arm = engine::SceneObject::Create("Arm");
  auto* skin = arm->Add<engine::SkinnedMesh>();
  skin->SetPrimitive(Primitive(PrimitiveKind::SPHERE, {}, 0.5f, 0));
  ASSERT_EQ(skin->ShapeCount(), 1);
  // Kept to show that returning the weight to 0 restores the bounds exactly, with nothing left
  // over from earlier weights.
  const engine::MeshBounds rest = skin->Bounds();

  // Each row gives the weight set, the weight read back and the resulting top of the bounds. NaN
  // needs a row of its own because every ordered comparison with it is false, so a plain clamp
  // would pass it on.
  const struct {
    float set, read, top;
  } cases[] = {{50, 50, 0.5625f}, {150, 100, 0.625f}, {-5, 0, 0.5f}, {NAN, 0, 0.5f}};
  for (const auto& c : cases) {
    skin->SetShapeWeight(0, c.set);
    EXPECT_EQ(skin->ShapeWeight(0), c.read) << c.set;
    EXPECT_NEAR(skin->Bounds().max.y, c.top, 1e-4f) << c.set;
  }
  skin->SetShapeWeight(0, 0);
  EXPECT_EQ(skin->Bounds(), rest);

  engine::LogCapture log(true);
  // Both the setter and the getter report an index out of range. The setter then changes nothing,
  // so shape 0 still reads 0, and the getter returns 0.
  skin->SetShapeWeight(1, 40);
  EXPECT_EQ(skin->ShapeWeight(-1), 0.0f);
  EXPECT_TRUE(
      log.Has(engine::LogLevel::Error, "SkinnedMesh on 'Arm': no blend shape 1 (the mesh has 1)"));
  EXPECT_TRUE(
      log.Has(engine::LogLevel::Error, "SkinnedMesh on 'Arm': no blend shape -1 (the mesh has 1)"));
  EXPECT_EQ(skin->ShapeWeight(0), 0.0f);
}

TEST(SkinnedMesh, TemplatesAuthorPrimitivesAndMeshAssets) {
  engine::Runtime runtime;
  engine::AssetDatabase database(PUFFBALL_TEST_FIXTURES "/anim");
  engine::SceneObject* original = database.LoadTemplate("templates/Puppet.template.json");
  ASSERT_NE(original, nullptr);
  EXPECT_FALSE(database.HasProblems());
  // The checks below read the clone, so authored values must survive both loading and cloning.
  engine::SceneObject* puppet = engine::Clone(*original, nullptr);

  const auto* body = puppet->Get<engine::SkinnedMesh>();
  EXPECT_EQ(body->Primitive().kind, PrimitiveKind::ROUNDED_BOX);
  EXPECT_TRUE(VecNear(body->GetMesh().Bounds().Size(), Vec3(0.4f, 0.6f, 0.3f)));
  EXPECT_EQ(body->ShapeWeight(0), 30.0f);
  EXPECT_EQ(body->GetColour(), engine::Colour(1.0f, 0.6f, 0.7f, 1.0f));

  // The hand's mesh is a file: one triangle with one shape that lifts it.
  const auto* hand = puppet->FindChild("Hand")->Get<engine::SkinnedMesh>();
  EXPECT_EQ(hand->GetMesh().VertexCount(), 3);
  EXPECT_EQ(hand->ShapeWeight(0), 100.0f) << "authored 250, clamped";
  EXPECT_NEAR(hand->Bounds().max.y, 1.5f, 1e-5f);
}

TEST(SkinnedMesh, ABrokenMeshFileIsLeftEmptyAndThePrimitiveStandsIn) {
  engine::Runtime runtime;
  engine::LogCapture log(true);
  engine::AssetDatabase database(PUFFBALL_TEST_FIXTURES "/anim_bad");
  database.SetLogProblems(false);
  // A mesh that fails its checks still loads as an object, but with no vertices, so callers can't
  // rely on null to detect it.
  engine::Mesh* broken = database.Load<Mesh>("meshes/Broken.asset.json");
  ASSERT_NE(broken, nullptr);
  EXPECT_EQ(broken->VertexCount(), 0);
  EXPECT_TRUE(log.Has(engine::LogLevel::Warning,
                      "Mesh 'Broken' is left empty: has 2 normals for 3 positions"));
  auto* skin = engine::SceneObject::Create("Arm")->Add<engine::SkinnedMesh>();
  skin->SetMesh(broken);
  // Matching addresses prove that the component falls back to the shared mesh of its own
  // primitive, which also supplies the one blend shape counted next.
  EXPECT_EQ(&skin->GetMesh(), Mesh::Shared(skin->Primitive()).get());
  EXPECT_EQ(skin->ShapeCount(), 1);
}
