#include "tests/engine/physics/DollFixture.h"

#include <string>

#include "engine/core/Transform.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/SphereCollider.h"

namespace physics_test {
namespace {

using engine::CapsuleCollider;
using engine::SceneObject;
using engine::Vec3;

struct Part {
  const char* name;
  int parent;  // index into the parts built before, -1 for the pelvis
  Vec3 position;
  float mass;
  Vec3 anchor;  // joint point, local to the part
  Vec3 axis;    // twist axis, local
  float swing1, swing2, twist;
};

constexpr Part kParts[] = {
    {"Pelvis", -1, Vec3(0, 1.0f, 0), 3.0f, Vec3(0), Vec3(0), 0, 0, 0},
    {"Chest", 0, Vec3(0, 1.4f, 0), 3.0f, Vec3(0, -0.25f, 0), Vec3(0, 1, 0), 30, 30, 20},
    {"Head", 1, Vec3(0, 1.85f, 0), 1.0f, Vec3(0, -0.2f, 0), Vec3(0, 1, 0), 40, 40, 30},
    {"ArmL", 1, Vec3(-0.42f, 1.5f, 0), 1.0f, Vec3(0.24f, 0, 0), Vec3(-1, 0, 0), 70, 70, 30},
    {"ArmR", 1, Vec3(0.42f, 1.5f, 0), 1.0f, Vec3(-0.24f, 0, 0), Vec3(1, 0, 0), 70, 70, 30},
    {"ThighL", 0, Vec3(-0.12f, 0.62f, 0), 2.0f, Vec3(0, 0.28f, 0), Vec3(0, -1, 0), 50, 30, 20},
    {"ThighR", 0, Vec3(0.12f, 0.62f, 0), 2.0f, Vec3(0, 0.28f, 0), Vec3(0, -1, 0), 50, 30, 20},
};

}  // namespace

Doll Doll::Build(Vec3 feet) {
  Doll doll;
  std::vector<SceneObject*> objects;
  for (const Part& part : kParts) {
    SceneObject* parent = part.parent < 0 ? nullptr : objects[part.parent];
    SceneObject* object = SceneObject::Create(part.name, parent);
    object->GetTransform().SetPosition(feet + part.position);
    objects.push_back(object);
    // Bodies start kinematic, as an animated character's do.
    auto* body = object->Add<engine::RigidBody>();
    body->SetKinematic(true);
    body->SetMass(part.mass);
    doll.bodies.push_back(body);
    const std::string name = part.name;
    if (name == "Pelvis") {
      object->Add<engine::BoxCollider>()->SetSize(Vec3(0.36f, 0.22f, 0.2f));
    } else if (name == "Head") {
      object->Add<engine::SphereCollider>()->SetRadius(0.13f);
    } else {
      auto* capsule = object->Add<CapsuleCollider>();
      const bool arm = name.rfind("Arm", 0) == 0;
      capsule->SetAxis(arm ? CapsuleCollider::Direction::X : CapsuleCollider::Direction::Y);
      capsule->SetRadius(name == "Chest" ? 0.16f : arm ? 0.06f : 0.08f);
      capsule->SetHeight(name == "Chest" ? 0.46f : arm ? 0.44f : 0.5f);
    }
    if (part.parent >= 0) {
      auto* joint = object->Add<engine::Joint>();
      joint->SetConnectedBody(doll.bodies[part.parent]);
      joint->SetAnchor(part.anchor);
      joint->SetAxis(part.axis);
      joint->SetSwingAxis(std::abs(part.axis.y) > 0.5f ? Vec3(1, 0, 0) : Vec3(0, 1, 0));
      joint->SetSwingLimit1(part.swing1);
      joint->SetSwingLimit2(part.swing2);
      joint->SetTwistLimit(part.twist);
      doll.joints.push_back(joint);
    }
  }
  doll.pelvis = objects.front();
  return doll;
}

void Doll::SetRagdoll(bool on) {
  for (engine::RigidBody* body : bodies) body->SetKinematic(!on);
}

}  // namespace physics_test
