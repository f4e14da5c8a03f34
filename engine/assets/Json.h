#pragma once

#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

#include "engine/assets/JsonFwd.h"

namespace engine {

/// Deepest nesting of arrays and objects a document may have; deeper text is refused before
/// parsing, so nothing downstream recurses without bound.
inline constexpr int kMaxJsonDepth = 128;

/// Parses `text` into `out`, in time linear in its length (a member named twice keeps its first
/// place and its last value). On failure returns false and sets `error` to a readable reason
/// ("parse error at line 1, column 5: …", "number overflow parsing …", or the depth limit).
[[nodiscard]] bool ParseJsonText(std::string_view text, Json& out, std::string& error);

/// JSON text of `value`: compact when `indent` is negative, else pretty with that many spaces.
/// Numbers print as the shortest text that reads back to the same value (a float field's 0.5
/// prints as 0.5); non-finite numbers print as null; strings are UTF-8, bad bytes replaced.
std::string WriteJsonText(const Json& value, int indent = -1);

/// Appends `text` as a JSON string, as WriteJsonText writes a string: printable ASCII as it is,
/// anything else with the JSON library's escapes, invalid UTF-8 replaced.
void AppendJsonString(const std::string& text, std::string& out);

/// The JSON number that holds `value` so that it prints as the float's shortest text.
Json JsonFromFloat(float value);

/// "null", "a boolean", "a number", "a string", "an array", "an object".
const char* JsonTypeName(const Json& value);

/// `token` escaped for use in a JSON pointer ("~" as "~0", "/" as "~1").
std::string JsonPointerToken(std::string_view token);

}  // namespace engine
