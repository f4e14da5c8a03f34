/*
 * Loads a controller file in three steps: the text is parsed to JSON, the JSON is read through the
 * field tables at the end into an AnimatorControllerDesc, and AnimatorCompiler turns that into the
 * indexed controller. A static initialiser registers the loader that feeds asset bytes into this
 * path. Text that is not a JSON object gives null; later problems are only added to the caller's
 * list.
 */
#include "engine/anim/AnimatorController.h"

#include "engine/assets/TypeRegistry.h"

#include "engine/anim/AnimatorCompiler.h"
#include "engine/anim/AnimatorControllerDesc.h"
#include "engine/assets/AssetDatabase.h"
#include "engine/assets/FieldCodec.h"
#include "engine/assets/Json.h"

namespace engine {

// Each byte is mixed in by xor, then a multiply that wraps modulo 2^32. The result is
// reinterpreted as signed, so hashes can be negative: an empty name gives -2128831035.
int AnimatorController::Hash(std::string_view name) {
  std::uint32_t h = 2166136261u;
  for (const char c : name) {
    // Without the unsigned cast, a byte above 127 could sign-extend and flip the upper 24 bits,
    // making the hash of a non-ASCII name depend on the platform's char.
    h ^= static_cast<unsigned char>(c);
    h *= 16777619u;
  }
  return static_cast<int>(h);
}

// Linear scan by hash alone; if two parameters share a hash, the lower index wins.
int AnimatorController::FindParameter(int hash) const {
  for (std::size_t i = 0; i < parameters_.size(); ++i)
    if (parameters_[i].hash == hash) return static_cast<int>(i);
  return -1;
}

std::unique_ptr<AnimatorController> AnimatorController::FromText(std::string_view text,
                                                                 std::vector<Problem>& problems,
                                                                 const std::string& file) {
  Json json;
  std::string error;
  if (!ParseJsonText(text, json, error)) {
    problems.push_back({file, "", "not valid JSON: " + error});
    return nullptr;
  }
  // Valid JSON may still be an array or a number, which has no members to fill the description
  // from.
  if (!json.is_object()) {
    problems.push_back({file, "", "an animator controller is a JSON object"});
    return nullptr;
  }
  AnimatorControllerDesc desc;
  ReadContext ctx(FieldMode::Authored, file, &problems);
  ReadValue(json, desc, ctx);
  ctx.Finish(ReadContext::HookErrors::Report);
  auto controller = std::make_unique<AnimatorController>();
  // The compiler keeps references to the local desc and json, so it must finish before this
  // function returns. The controller is returned even if problems were added, so a non-null result
  // does not mean a clean load.
  AnimatorCompiler(desc, json, file, problems, *controller).Compile();
  return controller;
}

namespace {
// The constant exists for its initialiser, which registers the loader during static
// initialisation.
const bool kLoaderAdded = [] {
  AssetDatabase::AddLoader(".animator.json", [](const std::string& path, const std::string& bytes,
                                                std::vector<Problem>& problems) {
    return std::unique_ptr<Asset>(AnimatorController::FromText(bytes, problems, path));
  });
  return true;
}();
}  // namespace

}  // namespace engine

// The table is empty because the compiler fills the controller's members, not the field reader.
ENGINE_FIELDS(engine::AnimatorController, engine::Asset) {}

// In these tables the quoted strings are the member names in the JSON; changing one changes the
// file format, while renaming the C++ member does not.
ENGINE_FIELDS(engine::AnimatorParameterDesc, void) {
  using D = engine::AnimatorParameterDesc;
  t.Field("name", &D::name);
  t.Field("kind", &D::kind);
  t.Field("value", &D::value);
}

ENGINE_FIELDS(engine::AnimatorConditionDesc, void) {
  using D = engine::AnimatorConditionDesc;
  t.Field("parameter", &D::parameter);
  t.Field("op", &D::op);
  t.Field("value", &D::value);
}

ENGINE_FIELDS(engine::AnimatorTransitionDesc, void) {
  using D = engine::AnimatorTransitionDesc;
  t.Field("to", &D::to);
  t.Field("duration", &D::duration);
  t.Field("exitTime", &D::exitTime);
  t.Field("conditions", &D::conditions);
}

ENGINE_FIELDS(engine::AnimatorMotionDesc, void) {
  using D = engine::AnimatorMotionDesc;
  t.Field("clip", &D::clip);
  t.Field("threshold", &D::threshold);
}

ENGINE_FIELDS(engine::AnimatorStateDesc, void) {
  using D = engine::AnimatorStateDesc;
  t.Field("name", &D::name);
  t.Field("clip", &D::clip);
  t.Field("blendParameter", &D::blendParameter);
  t.Field("blend", &D::blend);
  t.Field("speed", &D::speed);
  t.Field("transitions", &D::transitions);
}

ENGINE_FIELDS(engine::AnimatorLayerDesc, void) {
  using D = engine::AnimatorLayerDesc;
  t.Field("name", &D::name);
  t.Field("weight", &D::weight);
  t.Field("blending", &D::blending);
  t.Field("mask", &D::mask);
  t.Field("defaultState", &D::defaultState);
  t.Field("states", &D::states);
  t.Field("anyState", &D::anyState);
}

ENGINE_FIELDS(engine::AnimatorCurveDesc, void) {
  using D = engine::AnimatorCurveDesc;
  t.Field("path", &D::path);
  t.Field("property", &D::property);
  t.Field("curve", &D::curve);
}

// All four arguments are read whatever the method takes; AnimatorPaths::ResolveEvent later picks
// the one matching the method's parameter kind.
ENGINE_FIELDS(engine::AnimatorEventDesc, void) {
  using D = engine::AnimatorEventDesc;
  t.Field("time", &D::time);
  t.Field("method", &D::method);
  t.Field("boolArgument", &D::boolArgument);
  t.Field("intArgument", &D::intArgument);
  t.Field("floatArgument", &D::floatArgument);
  t.Field("stringArgument", &D::stringArgument);
}

ENGINE_FIELDS(engine::AnimatorClipDesc, void) {
  using D = engine::AnimatorClipDesc;
  t.Field("name", &D::name);
  t.Field("length", &D::length);
  t.Field("loop", &D::loop);
  t.Field("curves", &D::curves);
  t.Field("events", &D::events);
}

ENGINE_FIELDS(engine::AnimatorControllerDesc, void) {
  using D = engine::AnimatorControllerDesc;
  t.Field("parameters", &D::parameters);
  t.Field("layers", &D::layers);
  t.Field("clips", &D::clips);
}
