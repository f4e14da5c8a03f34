// Content checks of enemy characters, run by `puffball --validate`: a character that would only
// fail once it is shot or starts to walk.

#include <string>

#include <fmt/format.h>

#include "engine/anim/Animator.h"
#include "engine/anim/AnimatorController.h"
#include "engine/assets/ContentChecks.h"
#include "engine/core/SceneObject.h"
#include "game/enemies/AI.h"
#include "game/enemies/HitTarget.h"
#include "game/enemies/RagdollScript.h"

namespace {

// The match is exact, so a difference in letter case counts as a missing layer.
bool HasLayer(const engine::AnimatorController& controller, const std::string& name) {
  for (const auto& layer : controller.Layers())
    if (layer.name == name) return true;
  return false;
}

// Pairs each reference with its field name, so that a problem is reported under the field to
// correct. Checking goes on after a problem, and one run can list several.
void CheckCharacter(const AI& ai, engine::CheckReport& report) {
  const std::pair<const char*, const engine::Ref<HitTarget>*> parts[] = {
      {"leftLeg", &ai.leftLeg},      {"rightLeg", &ai.rightLeg}, {"leftArm", &ai.leftArm},
      {"rightArm", &ai.rightArm},    {"head", &ai.head},         {"topBody", &ai.topBody},
      {"bottomBody", &ai.bottomBody}};
  for (const auto& [field, part] : parts) {
    if (!*part) {
      report.Add(fmt::format("/{}", field), "a character needs all seven of its body parts");
      // The ownership test below dereferences the part, so an unset one has to stop here.
      continue;
    }
    if ((*part)->Owner().FindUp<AI>() != &ai)
      report.Add(fmt::format("/{}", field), "this part belongs to another character");
  }
  // Without an animator or a controller there is nothing to compare the names with, and the layer
  // check is skipped. An empty layer name is accepted as well.
  if (const engine::AnimatorController* controller =
          ai.animator ? ai.animator->Controller() : nullptr) {
    const std::pair<const char*, const std::string*> layers[] = {
        {"layerLeftLeg", &ai.layerLeftLeg},
        {"layerRightLeg", &ai.layerRightLeg},
        {"layerLeftArm", &ai.layerLeftArm},
        {"layerRightArm", &ai.layerRightArm}};
    for (const auto& [field, name] : layers)
      if (!name->empty() && !HasLayer(*controller, *name))
        report.Add(fmt::format("/{}", field),
                   fmt::format("the animator's controller has no layer '{}'", *name));
  }
  // Written as a negated comparison so that NaN is reported too; a plain test for 0 or less would
  // let it pass.
  if (!(ai.walkSpeedScale > 0.0f))
    report.Add("/walkSpeedScale", "a character's walk speed scale must be above 0");
  if (!ai.ragdollScript)
    report.Add("/ragdollScript", "a character needs its RagdollScript to die into a ragdoll");
}

// A free object has no AI above it, so body is null and its neighbours must have none either. A
// neighbour that sits under a character is then reported.
void CheckPart(const HitTarget& part, engine::CheckReport& report) {
  const AI* body = part.Owner().FindUp<AI>();
  for (std::size_t i = 0; i < part.adjacentHitTarget.size(); ++i) {
    const HitTarget* adjacent = part.adjacentHitTarget[i].TryGet();
    // Indices count from 0: the third neighbour is reported as /adjacentHitTarget/2.
    const std::string pointer = fmt::format("/adjacentHitTarget/{}", i);
    if (!adjacent)
      report.Add(pointer, "an adjacent part must be set");
    else if (adjacent->Owner().FindUp<AI>() != body)
      report.Add(pointer, "an adjacent part must belong to the same body");
  }
}

// These constants exist for their initialisers, which register both checks while the program's
// static objects are being set up.
const bool kCharacterChecked = engine::ContentChecks::Add<AI>(CheckCharacter);
const bool kPartChecked = engine::ContentChecks::Add<HitTarget>(CheckPart);

}  // namespace
