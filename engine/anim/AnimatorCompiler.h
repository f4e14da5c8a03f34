#pragma once

#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "engine/anim/AnimatorController.h"
#include "engine/anim/AnimatorControllerDesc.h"
#include "engine/assets/Json.h"
#include "engine/assets/Problem.h"

namespace engine {

/// Turns the authored form of a controller into its compiled form: names become indices,
/// properties become bindings and tracks, and every name that does not resolve is reported at
/// its JSON pointer and left out.
class AnimatorCompiler {
 public:
  AnimatorCompiler(const AnimatorControllerDesc& desc, const Json& json, std::string file,
                   std::vector<Problem>& problems, AnimatorController& out)
      : desc_(desc), json_(json), file_(std::move(file)), problems_(problems), out_(out) {}

  void Compile();

 private:
  void Report(const std::string& pointer, std::string message);
  void Parameters();
  void Clips();
  void Layers();
  void Masks();
  // The first track of the property at `path`, making its binding on first use; -1 when the
  // property is not one an animator can drive (reported at `pointer`).
  int Track(const std::string& path, const std::string& property, const std::string& pointer);
  void CheckKeyOrder(std::size_t clip, std::size_t curve, const std::string& pointer);
  int StateIndex(const AnimatorLayer& layer, const std::string& name) const;
  bool Transition(const AnimatorTransitionDesc& desc, const AnimatorLayer& layer,
                  const std::string& pointer, AnimatorTransition& out);
  int ParameterIndex(const std::string& name) const;
  int ClipIndex(const std::string& name) const;

  const AnimatorControllerDesc& desc_;
  const Json& json_;
  std::string file_;
  std::vector<Problem>& problems_;
  AnimatorController& out_;
  std::unordered_map<std::string, int> bindingByKey_;
};

}  // namespace engine
