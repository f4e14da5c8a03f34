#pragma once

#include <string>
#include <string_view>

namespace engine {

/// Hands a checked web link to whatever opens links: the system (SystemLinkOpener), the log
/// (LoggedLinkOpener, headless runs) or a test's recorder (RecordingLinkOpener).
class LinkOpener {
 public:
  virtual ~LinkOpener() = default;
  /// Opens `url`, an http or https link already checked by App::OpenLink; false when it could
  /// not be handed on (the reason is logged).
  virtual bool Open(const std::string& url) = 0;

  /// Whether `url` is a link App::OpenLink hands on: "http://" or "https://" (scheme in any
  /// case) followed by at least one character, with no spaces or control characters.
  static bool IsWebLink(std::string_view url);
};

}  // namespace engine
