#pragma once

#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "engine/assets/FieldCodec.h"
#include "engine/assets/TypeRegistry.h"

namespace engine {

/// Text that is not JSON, or JSON of the wrong shape for a record.
class JsonError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

namespace detail {
/// Parses `text`, throwing JsonError when it is not a JSON object.
Json ParseRecordText(std::string_view text);
}  // namespace detail

/// The plain-record JSON of `record`: one object, its stored fields in declaration order, base
/// class first; numbers, booleans, strings, enumerations as integers, nested records as objects,
/// lists as arrays. Before-store hooks run first (they may refresh the record's mirror fields).
template <class T>
Json RecordToJsonValue(const T& record) {
  Json out;
  WriteContext ctx(FieldMode::Stored);
  WriteValue(record, out, ctx);
  return out;
}

/// RecordToJsonValue as text: compact, or pretty with `indent` spaces when it is 0 or more.
template <class T>
std::string RecordToJson(const T& record, int indent = -1) {
  return WriteJsonText(RecordToJsonValue(record), indent);
}

/// Fills `record` from plain-record JSON text: the members the text holds are read, members
/// the record does not have are ignored, missing ones keep their value. A member of the wrong
/// kind keeps its value too and is reported in `problems` (logged as a warning when null),
/// naming `file`. Throws JsonError when the text is not a JSON object, and passes on what an
/// after-load hook throws.
template <class T>
void ReadRecordJson(std::string_view text, T& record, std::vector<Problem>* problems = nullptr,
                    std::string_view file = {}) {
  const Json json = detail::ParseRecordText(text);
  ReadContext ctx(FieldMode::Stored, std::string(file), problems);
  ReadValue(json, record, ctx);
  ctx.Finish(ReadContext::HookErrors::Throw);
}

/// A new T (built by its default constructor) filled by ReadRecordJson.
template <class T>
T RecordFromJson(std::string_view text, std::vector<Problem>* problems = nullptr,
                 std::string_view file = {}) {
  T record{};
  ReadRecordJson(text, record, problems, file);
  return record;
}

}  // namespace engine
