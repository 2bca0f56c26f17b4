#pragma once
// Device services: the player's language, links, e-mail.
//
// [X] language code from the locale (LC_ALL, then LC_MESSAGES, then LANG):
//     "tr_TR.UTF-8" gives "tr"; "C", "POSIX", unset or odd values give "en";
//     an override (--lang, tests) wins over the locale
// [X] openURL: the desktop's handler (xdg-open) started with posix_spawnp, the
//     URL as its single argument, never through a shell; only "scheme:..."
//     text is accepted, so nothing can pass as an option or a local file name
// [X] sendEmail: a mailto: link, every part percent-encoded (RFC 3986
//     unreserved characters kept), body line breaks sent as CR LF
// [X] a settable opener so tests record links instead of starting programs
// [ ] no answer from the handler: true means it was started, not that the
//     link was shown; finished handlers are reaped on later calls

#include <functional>
#include <string>
#include <string_view>

namespace qw {

class Device {
 public:
  // Receives the link; answers whether it could be handed on.
  using Opener = std::function<bool(const std::string& url)>;

  [[nodiscard]] static std::string getLanguageCode();
  // An empty code removes the override.
  static void setLanguageOverride(const std::string& code);

  static bool openURL(const std::string& url);
  static bool sendEmail(const std::string& to, const std::string& subject, const std::string& body);

  // An empty opener restores the desktop handler.
  static void setOpener(Opener opener);

  // Every byte outside A-Z a-z 0-9 - . _ ~ as %XX (upper-case hex).
  [[nodiscard]] static std::string percentEncode(std::string_view text);
  [[nodiscard]] static std::string mailtoURL(const std::string& to, const std::string& subject,
                                             const std::string& body);

  // The code of a locale name ("tr_TR.UTF-8" → "tr"), "en" when it has none.
  [[nodiscard]] static std::string languageFromLocale(std::string_view locale);
};

}  // namespace qw
