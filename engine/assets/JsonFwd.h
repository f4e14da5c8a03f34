#pragma once

#include <nlohmann/json_fwd.hpp>

namespace engine {

/// JSON value with members kept in the order they were written or read. Declared only: code
/// that builds or reads JSON values includes engine/assets/Json.h.
using Json = nlohmann::ordered_json;

}  // namespace engine
