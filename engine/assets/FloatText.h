#pragma once

#include <string>
#include <string_view>

namespace engine {

/// The shortest text that reads back as exactly `value`, in the form std::to_chars gives
/// (the shorter of fixed and scientific, fixed on a tie; "-0" for negative zero). Finite values
/// only: infinities and NaN give "inf", "-inf" and "nan".
std::string ShortestText(double value);
std::string ShortestText(float value);

/// Reads a whole decimal number as std::from_chars does: no leading space or '+', no hex
/// digits; false when any of `text` is left over or the value is out of the type's range
/// (`value` is then unchanged).
bool ParseFloat(std::string_view text, double& value);
bool ParseFloat(std::string_view text, float& value);

}  // namespace engine
