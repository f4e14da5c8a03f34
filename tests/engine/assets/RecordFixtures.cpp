/*
 * Registers the field tables of the plain test records, which the JSON code walks to read and
 * write them. Each block binds stored names to members, and the order of the Field calls is the
 * order in which members are written. Renaming or reordering an entry therefore changes the exact
 * text some tests expect.
 */
#include "tests/engine/assets/RecordFixtures.h"

#include "engine/assets/TypeRegistry.h"

using engine::FieldFlags;

ENGINE_FIELDS(fixture::Inner, void) {
  t.Field("count", &fixture::Inner::count);
  t.Field("label", &fixture::Inner::label);
}

ENGINE_FIELDS(fixture::BaseRecord, void) {
  t.Field("baseValue", &fixture::BaseRecord::baseValue);
}

// Naming BaseRecord as the base puts its baseValue ahead of the fields listed here.
ENGINE_FIELDS(fixture::AllKinds, fixture::BaseRecord) {
  using fixture::AllKinds;
  t.Field("flag", &AllKinds::flag);
  t.Field("number", &AllKinds::number);
  t.Field("big", &AllKinds::big);
  t.Field("ratio", &AllKinds::ratio);
  t.Field("precise", &AllKinds::precise);
  t.Field("text", &AllKinds::text);
  t.Field("mood", &AllKinds::mood);
  t.Field("v2", &AllKinds::v2);
  t.Field("v3", &AllKinds::v3);
  t.Field("v4", &AllKinds::v4);
  t.Field("rotation", &AllKinds::rotation);
  t.Field("colour", &AllKinds::colour);
  t.Field("curve", &AllKinds::curve);
  t.Field("inner", &AllKinds::inner);
  t.Field("ints", &AllKinds::ints);
  t.Field("bools", &AllKinds::bools);
  t.Field("floats", &AllKinds::floats);
  t.Field("strings", &AllKinds::strings);
  t.Field("inners", &AllKinds::inners);
  t.Field("grid", &AllKinds::grid);
  // NotStored keeps a field out of saved data but still lets it be authored; Runtime, on the next
  // field, rules out storing, authoring and copying.
  t.Field("notStored", &AllKinds::notStored, FieldFlags::NotStored);
  t.Field("runtimeOnly", &AllKinds::runtimeOnly, FieldFlags::Runtime);
}

ENGINE_FIELDS(fixture::SaveRecord, void) {
  using fixture::SaveRecord;
  t.Field("level", &SaveRecord::level);
  t.Field("best", &SaveRecord::best);
  t.Field("volume", &SaveRecord::volume);
  t.Field("sound", &SaveRecord::sound);
  t.Field("name", &SaveRecord::name);
  t.Field("mood", &SaveRecord::mood);
  t.Field("history", &SaveRecord::history);
  t.Field("units", &SaveRecord::units);
  // The stored name has no trailing underscore, so saved text says "secret" while the member is
  // the private secret_.
  t.Field("secret", &SaveRecord::secret_);
}

ENGINE_FIELDS(fixture::deep::Namespaced, void) {
  t.Field("value", &fixture::deep::Namespaced::value);
}
