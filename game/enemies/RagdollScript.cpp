/*
 * Gathers the bodies and joints below its owner at creation, then switches them as one group.
 * ActiveRagdoll turns the animator and the simulation in opposite directions, so the two do not
 * drive the bodies together.
 */
#include "game/enemies/RagdollScript.h"

#include "engine/assets/TypeRegistry.h"

#include "engine/anim/Animator.h"
#include "engine/core/SceneObject.h"
#include "engine/physics/Joint.h"
#include "engine/physics/RigidBody.h"

void RagdollScript::OnCreate() {
  listBody.clear();
  for (engine::RigidBody* rigid : Owner().FindAllDown<engine::RigidBody>(true))
    listBody.emplace_back(rigid);
  joints.clear();
  for (engine::Joint* joint : Owner().FindAllDown<engine::Joint>(true)) joints.emplace_back(joint);
  // Comes last because it works on the lists just filled.
  ActiveRagdoll(false);
}

void RagdollScript::ActiveRagdoll(bool active) {
  if (isActive == active) return;
  if (engine::Animator* anim = animator.TryGet()) anim->SetEnabled(!active);
  for (const auto& ref : listBody)
    if (engine::RigidBody* rigid = ref.TryGet()) rigid->SetKinematic(!active);
  isActive = active;
  // Switching on leaves the joint counts alone, so a raised count lasts until the next switch-off.
  if (!active) SetJointSolverIterations(0);
}

void RagdollScript::SetJointSolverIterations(int iterations) {
  for (const auto& ref : joints)
    if (engine::Joint* joint = ref.TryGet()) joint->SetSolverIterations(iterations);
}

ENGINE_FIELDS(RagdollScript, engine::Component) {
  t.Field("animator", &RagdollScript::animator);
  t.Field("listBody", &RagdollScript::listBody, engine::FieldFlags::Runtime);
  t.Field("isActive", &RagdollScript::isActive, engine::FieldFlags::Runtime);
}
