/*
 * Registers the field tables of the test assets and components and holds the shared journal that
 * records their calls. The strings are the names by which files refer to fields and bound methods,
 * so renaming one breaks the fixtures that mention it. Seen() condenses a component's references
 * into text, which lets tests compare what was resolved at the time of a call.
 */
#include "tests/engine/assets/ComponentFixtures.h"

#include "engine/assets/TypeRegistry.h"

#include "engine/core/Scene.h"
#include "engine/core/SceneObject.h"

namespace fixture {

std::vector<std::string>& Journal() {
  static std::vector<std::string> journal;
  return journal;
}

std::string Probe::Seen() const {
  // What a component sees of its references when it is created.
  // A reference still pointing into a template shows as such.
  auto where = [](const engine::SceneObject& o) {
    return o.GetScene().IsLive() ? o.name : o.name + "(template)";
  };
  std::string out = "buddy=" + (buddy ? where(buddy->Owner()) : std::string("-"));
  out += " object=" + (object ? where(*object) : std::string("-"));
  return out;
}

}  // namespace fixture

using engine::FieldFlags;

ENGINE_FIELDS(fixture::TuningDef, engine::Asset) {
  t.Field("speed", &fixture::TuningDef::speed);
  t.Field("levels", &fixture::TuningDef::levels);
  t.Field("prefab", &fixture::TuningDef::prefab);
}

ENGINE_FIELDS(fixture::EmptyDef, engine::Asset) {}

ENGINE_FIELDS(fixture::Probe::Link, void) {
  t.Field("where", &fixture::Probe::Link::where);
  t.Field("weight", &fixture::Probe::Link::weight);
}

ENGINE_FIELDS(fixture::Probe, engine::Component) {
  using fixture::Probe;
  t.Field("difficulty", &Probe::difficulty);
  t.Field("buddy", &Probe::buddy);
  t.Field("object", &Probe::object);
  t.Field("waypoints", &Probe::waypoints);
  t.Field("links", &Probe::links);
  t.Field("tuning", &Probe::tuning);
  t.Field("onPoke", &Probe::onPoke);
  t.Field("onCount", &Probe::onCount);
  // The two flags differ in cloning: a copy leaves this Runtime field at its default, but takes
  // over the NotAuthored one below.
  t.Field("LowestPointY", &Probe::lowest_, FieldFlags::Runtime);
  t.Field("hidden", &Probe::hidden_, FieldFlags::NotAuthored);
  t.Method("Poke", &Probe::Poke);
  t.Method("SetDifficulty", &Probe::SetDifficulty);
  t.Method("Say", &Probe::Say);
  t.Method("Scale", &Probe::Scale);
  t.Method("Lowest", &Probe::Lowest);
}

// Naming Probe as the base gives BigProbe the fields of Probe as well.
ENGINE_FIELDS(fixture::BigProbe, fixture::Probe) {
  t.Field("size", &fixture::BigProbe::size);
  t.Method("Grow", &fixture::BigProbe::Grow);
}
