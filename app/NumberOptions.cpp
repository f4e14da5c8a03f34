/*
 * Turns option text into whole numbers in two stages: the parser only stores text, and ConvertAll
 * later runs the converter of each option that was given. Read classifies the text, and Convert
 * checks the range and words the message. Converters hold their targets by reference, so the
 * targets must still exist when ConvertAll runs.
 */
#include "app/NumberOptions.h"

#include <cerrno>
#include <cstdlib>

namespace app {
namespace {

constexpr std::size_t kQuotedLength = 32;

// Negative and TooLarge are whole numbers too, kept apart so that Convert can name the limit they
// miss.
enum class Reading { Number, Negative, TooLarge, NotWhole, NotANumber };

// A whole number, optionally signed, in decimal digits only: "12", "+3", "-0".
Reading Read(const std::string& text, std::uint64_t& value) {
  std::size_t at = 0;
  const bool negative = !text.empty() && text[0] == '-';
  if (!text.empty() && (text[0] == '-' || text[0] == '+')) at = 1;
  // Empty text or a lone sign has no digits and is no number.
  bool digits = at < text.size();
  bool overflow = false;
  value = 0;
  for (std::size_t i = at; i < text.size(); ++i) {
    if (text[i] < '0' || text[i] > '9') {
      digits = false;
      break;
    }
    const auto digit = static_cast<std::uint64_t>(text[i] - '0');
    // Tests before multiplying, so the value cannot wrap. With 1844674407370955161 read so far, a
    // 5 still fits, while a 6 overflows. The loop goes on after that, so a stray letter later
    // still makes the text no number.
    if (value > (std::numeric_limits<std::uint64_t>::max() - digit) / 10) overflow = true;
    value = overflow ? value : value * 10 + digit;
  }
  if (!digits) {
    // A number of another kind ("2.5", "1e5") is told apart from no number at all.
    char* end = nullptr;
    errno = 0;
    (void)std::strtod(text.c_str(), &end);
    const bool numeric = !text.empty() && end == text.c_str() + text.size();
    return numeric ? Reading::NotWhole : Reading::NotANumber;
  }
  // "-0" passes as zero; "-5" is negative, and so is a negative number too long to hold.
  if (negative && (overflow || value != 0)) return Reading::Negative;
  return overflow ? Reading::TooLarge : Reading::Number;
}

}  // namespace

// The limit counts bytes. If a two-byte character sits at offsets 31 and 32, the cut moves back to
// 31 and drops it whole.
std::string CutForMessage(std::string_view text) {
  if (text.size() <= kQuotedLength) return std::string(text);
  // Cut before a UTF-8 continuation byte's sequence, never through it.
  std::size_t end = kQuotedLength;
  while (end > 0 && (static_cast<unsigned char>(text[end]) & 0xC0) == 0x80) --end;
  return std::string(text.substr(0, end)) + "…";
}

CLI::Option* NumberOptions::AddEntry(CLI::App& cli, const std::string& name,
                                     const std::string& help,
                                     std::function<std::string(const std::string&)> convert) {
  // The entry must be in the deque before the option is added, because the parser keeps a
  // reference to its text.
  Entry& entry = entries_.emplace_back();
  entry.convert = std::move(convert);
  entry.option = cli.add_option(name, entry.text, help);
  return entry.option;
}

bool NumberOptions::ConvertAll(std::string& error) const {
  for (const Entry& entry : entries_) {
    // An option not given leaves its target at the value it had.
    if (entry.option->count() == 0) continue;
    error = entry.convert(entry.text);
    if (!error.empty()) return false;
  }
  return true;
}

bool NumberOptions::Convert(const std::string& name, const std::string& text, Range range,
                            bool shownMax, std::uint64_t& value, std::string& error) {
  const Reading reading = Read(text, value);
  if (reading == Reading::NotANumber || reading == Reading::NotWhole) {
    error = name + ": '" + CutForMessage(text) + "' is not a " +
            (reading == Reading::NotWhole ? "whole number" : "number");
    return false;
  }
  const std::uint64_t top = *range.max;
  // The value is compared only for a plain Number; for the other readings it is not the number
  // typed.
  const bool below =
      reading == Reading::Negative || (reading == Reading::Number && value < range.min);
  const bool above = reading == Reading::TooLarge || (reading == Reading::Number && value > top);
  if (!below && !above) return true;
  error = name + " must be ";
  if (shownMax)
    error += std::to_string(range.min) + " to " + std::to_string(top);
  else if (below)
    error += std::to_string(range.min) + " or more";
  else
    error += "at most " + std::to_string(top);
  return false;
}

}  // namespace app
