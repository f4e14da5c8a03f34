#pragma once

#include <array>
#include <string>
#include <string_view>

namespace engine {

/// Hands a checked link to whatever opens links: the system (SystemLinkOpener), the log
/// (LoggedLinkOpener, headless runs) or a test's recorder (RecordingLinkOpener).
class LinkOpener {
 public:
  virtual ~LinkOpener() = default;
  /// Opens `url`, a link already checked by App::OpenLink; false when it could not be handed on
  /// (the reason is logged).
  virtual bool Open(const std::string& url) = 0;

  /// The schemes of the links that are opened: the web's and the app stores' (store links open
  /// the store's own app). Every check and message reads this one list.
  static constexpr std::array<std::string_view, 4> kSchemes = {"http", "https", "market",
                                                               "itms-apps"};
  /// Whether `url` is a link App::OpenLink hands on: one of kSchemes (in any case), "://" and
  /// at least one character, with no spaces or control characters.
  static bool IsOpenable(std::string_view url);
  /// kSchemes for messages: "http, https, market and itms-apps".
  static std::string SchemeList();
};

}  // namespace engine
