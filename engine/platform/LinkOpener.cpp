#include "engine/platform/LinkOpener.h"

#include <algorithm>
#include <cctype>

namespace engine {
namespace {

bool StartsWithNoCase(std::string_view text, std::string_view prefix) {
  return text.size() >= prefix.size() &&
         std::equal(prefix.begin(), prefix.end(), text.begin(), [](char lower, char c) {
           return std::tolower(static_cast<unsigned char>(c)) == lower;
         });
}

}  // namespace

bool LinkOpener::IsOpenable(std::string_view url) {
  std::string_view rest;
  for (std::string_view scheme : kSchemes) {
    if (url.size() > scheme.size() && StartsWithNoCase(url, scheme) &&
        url.substr(scheme.size()).starts_with("://")) {
      rest = url.substr(scheme.size() + 3);
      break;
    }
  }
  // Spaces and control characters never belong in a link; they would split it or forge lines
  // wherever it is shown or logged.
  return !rest.empty() && std::none_of(url.begin(), url.end(), [](char c) {
    const auto u = static_cast<unsigned char>(c);
    return u <= 0x20 || u == 0x7f;
  });
}

std::string LinkOpener::SchemeList() {
  std::string list;
  for (std::size_t i = 0; i < kSchemes.size(); ++i) {
    if (i > 0) list += i + 1 == kSchemes.size() ? " and " : ", ";
    list += kSchemes[i];
  }
  return list;
}

}  // namespace engine
