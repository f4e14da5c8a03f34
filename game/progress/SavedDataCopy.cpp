/*
 * Splits a save into a quick snapshot and a later conversion to JSON text. CopyFrom fills reusable
 * slots from the inventory, and WriteText prints them as two parallel arrays followed by the
 * switches. WriteText reads only the snapshot, so CopyFrom must have finished before it runs.
 */
#include "game/progress/SavedDataCopy.h"

#include <charconv>

#include "engine/assets/Json.h"

namespace {

void AppendInteger(std::int64_t value, std::string& out) {
  char digits[24];
  const auto [end, error] = std::to_chars(digits, digits + sizeof digits, value);
  (void)error;  // 24 characters hold every 64-bit integer
  out.append(digits, end);
}

const char* BoolText(bool value) {
  return value ? "true" : "false";
}

}  // namespace

void SavedDataCopy::CopyFrom(const SavedData& data) {
  used_ = 0;
  for (const auto& [type, count] : data.inventory) {
    // A slot is added only when the inventory outgrows every earlier copy. Slots past used_ stay
    // in the vector with their strings, ready for a later, larger copy.
    if (used_ == counts_.size()) counts_.emplace_back();
    Count& copied = counts_[used_++];
    copied.category = static_cast<std::int64_t>(type.type);
    copied.id.assign(type.id);
    copied.count = count;
  }
  vibrationEnabled_ = data.vibrationEnabled;
  audioEnabled_ = data.audioEnabled;
}

// The members as SavedData, its inventory and the inventory's kinds describe them, in order.
void SavedDataCopy::WriteText(std::string& text) const {
  text.assign(R"({"inventory":{"keys":[)");
  for (std::size_t i = 0; i < used_; ++i) {
    if (i > 0) text += ',';
    text += R"({"type":)";
    AppendInteger(counts_[i].category, text);
    text += R"(,"id":)";
    engine::AppendJsonString(counts_[i].id, text);
    text += '}';
  }
  text += R"(],"values":[)";
  // A count belongs to the key at the same index, so both loops must walk the slots in the same
  // order: counts 5 and 3 give "values":[5,3].
  for (std::size_t i = 0; i < used_; ++i) {
    if (i > 0) text += ',';
    AppendInteger(counts_[i].count, text);
  }
  text += R"(]},"vibrationEnabled":)";
  text += BoolText(vibrationEnabled_);
  text += R"(,"audioEnabled":)";
  text += BoolText(audioEnabled_);
  text += '}';
}
