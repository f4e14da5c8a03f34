/*
 * Registers a check, during static initialisation, that tries each binding, clip event and mask
 * path of an animator's controller against the object owning the animator. Resolving fills a
 * reason string on failure, and that string becomes the report entry. An animator without a
 * controller passes.
 */
#include <vector>

#include "engine/anim/Animator.h"
#include "engine/anim/AnimatorPaths.h"
#include "engine/assets/ContentChecks.h"
#include "engine/core/SceneObject.h"

namespace engine {
namespace {

// What an animator's controller names below the animator must exist in its template or scene.
const bool kAnimatorChecked =
    ContentChecks::Add<Animator>([](const Animator& animator, CheckReport& report) {
      const AnimatorController* c = animator.Controller();
      if (!c) return;
      SceneObject& owner = animator.Owner();
      // Scratch room for the values Resolve is handed, sized from the controller's track count and
      // dropped when the check ends; the extra element keeps it from being empty.
      std::vector<float> rest(static_cast<std::size_t>(c->TrackCount()) + 1);
      for (const AnimatorBinding& binding : c->Bindings()) {
        std::string why;
        AnimatorPaths::Resolve(owner, binding, rest.data(), why);
        if (!why.empty()) report.Add("/controller", why);
      }
      for (const AnimationClip& clip : c->Clips()) {
        for (const ClipEvent& event : clip.events) {
          std::string why;
          AnimatorPaths::ResolveEvent(owner, clip, event, why);
          if (!why.empty()) report.Add("/controller", why);
        }
      }
      for (const AnimatorLayer& layer : c->Layers())
        for (const std::string& path : layer.mask)
          if (!AnimatorPaths::Find(owner, path))
            report.Add("/controller", "the mask of layer '" + layer.name + "' names '" + path +
                                          "', which is not below '" + owner.name + "'");
    });

}  // namespace
}  // namespace engine
