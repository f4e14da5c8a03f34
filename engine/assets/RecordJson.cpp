/*
 * Parses record text for ReadRecordJson, turning both bad syntax and a non-object root into a
 * JsonError with the reason.
 */
#include "engine/assets/RecordJson.h"

namespace engine::detail {

Json ParseRecordText(std::string_view text) {
  Json json;
  std::string error;
  if (!ParseJsonText(text, json, error)) throw JsonError("not valid JSON: " + error);
  if (!json.is_object())
    throw JsonError(std::string("expected a JSON object, found ") + JsonTypeName(json));
  return json;
}

}  // namespace engine::detail
