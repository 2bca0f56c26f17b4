/*
 * Picks the player's language code and hands links and mails to the desktop. A mail is turned into
 * a mailto: link and takes the same path as other links: a scheme check, then either the opener
 * that was set or a spawned handler process. The language override, the opener and the pids of
 * unreaped handlers share one static state, and each new spawn first collects the handlers that
 * have finished.
 */
#include "engine/Device.h"

#include <spawn.h>
#include <sys/wait.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <utility>
#include <vector>

#include "engine/Log.h"

extern char** environ;

namespace qw {
namespace {

constexpr const char* kDefaultLanguage = "en";
constexpr const char* kHandler = "xdg-open";

struct DeviceState {
  std::string languageOverride;
  Device::Opener opener;
  std::vector<pid_t> handlers;  // started and not yet reaped
};

DeviceState& state() {
  static DeviceState instance;
  return instance;
}

// Handlers are not waited for (they may keep running as the browser); the
// finished ones are collected here so none stays a zombie for long.
void reapFinishedHandlers() {
  auto& handlers = state().handlers;
  std::erase_if(handlers, [](pid_t pid) {
    int status = 0;
    // WNOHANG gives 0 while the child still runs, which keeps its pid listed. A finished child
    // gives its pid and an unknown one -1, so both are dropped.
    return ::waitpid(pid, &status, WNOHANG) != 0;
  });
}

bool spawnHandler(const std::string& url) {
  reapFinishedHandlers();
  // posix_spawnp takes non-const argument strings, hence the writable copies; they must outlive
  // the call.
  std::string program = kHandler;
  std::string argument = url;
  char* argv[] = {program.data(), argument.data(), nullptr};
  pid_t pid = 0;
  // The error comes back as the return value, not through errno.
  const int error = ::posix_spawnp(&pid, kHandler, nullptr, nullptr, argv, environ);
  if (error != 0) {
    log("Device: cannot start %s: %s", kHandler, std::strerror(error));
    return false;
  }
  state().handlers.push_back(pid);
  return true;
}

// "scheme:rest" with the scheme as RFC 3986 spells it.
bool hasScheme(std::string_view url) {
  const std::size_t colon = url.find(':');
  if (colon == std::string_view::npos || colon == 0) return false;
  const auto isAlpha = [](char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); };
  if (!isAlpha(url.front())) return false;
  // Stops at the first colon: "/tmp/a:b" already fails on its leading slash, "my file:x" on the
  // space.
  for (std::size_t i = 1; i < colon; ++i) {
    const char c = url[i];
    if (!isAlpha(c) && !(c >= '0' && c <= '9') && c != '+' && c != '-' && c != '.') return false;
  }
  return true;
}

// Mail bodies break lines with CR LF; a lone LF or CR becomes one.
std::string withCrLf(std::string_view text) {
  std::string out;
  out.reserve(text.size() + 16);
  for (std::size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    if (c == '\r') {
      // Skips the LF of a pair so that it isn't counted twice: "a\r\n\nb" gives two breaks, not
      // three.
      if (i + 1 < text.size() && text[i + 1] == '\n') ++i;
      out += "\r\n";
    } else if (c == '\n') {
      out += "\r\n";
    } else {
      out += c;
    }
  }
  return out;
}

}  // namespace

std::string Device::languageFromLocale(std::string_view locale) {
  std::string code;
  for (const char c : locale) {
    if (c == '_' || c == '.' || c == '@' || c == '-') break;
    if (!((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'))) return kDefaultLanguage;
    code += static_cast<char>(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c);
  }
  if (code.size() < 2 || code.size() > 3) return kDefaultLanguage;  // also "C" and "POSIX"
  return code;
}

std::string Device::getLanguageCode() {
  if (!state().languageOverride.empty()) return state().languageOverride;
  for (const char* variable : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
    const char* value = std::getenv(variable);
    // The first non-empty variable decides, even when it only yields the default: LC_ALL=C with
    // LANG=tr_TR gives "en".
    if (value && *value) return languageFromLocale(value);
  }
  return kDefaultLanguage;
}

void Device::setLanguageOverride(const std::string& code) { state().languageOverride = code; }

void Device::setOpener(Opener opener) { state().opener = std::move(opener); }

bool Device::openURL(const std::string& url) {
  // Checked before the opener is chosen, so a set opener also receives only text with a scheme.
  if (!hasScheme(url)) {
    log("Device: refused to open '%s' (not a URL)", url.c_str());
    return false;
  }
  if (state().opener) return state().opener(url);
  return spawnHandler(url);
}

std::string Device::percentEncode(std::string_view text) {
  static constexpr char kHex[] = "0123456789ABCDEF";
  std::string out;
  out.reserve(text.size() * 3);
  for (const char c : text) {
    // Where char is signed, bytes from 0x80 up would be negative and index outside kHex; as
    // unsigned, 0xC3 gives "%C3".
    const auto byte = static_cast<unsigned char>(c);
    const bool unreserved = (byte >= 'A' && byte <= 'Z') || (byte >= 'a' && byte <= 'z') ||
                            (byte >= '0' && byte <= '9') || byte == '-' || byte == '.' || byte == '_' ||
                            byte == '~';
    if (unreserved) {
      out += c;
    } else {
      out += '%';
      out += kHex[byte >> 4];
      out += kHex[byte & 0xF];
    }
  }
  return out;
}

std::string Device::mailtoURL(const std::string& to, const std::string& subject, const std::string& body) {
  // Line breaks are normalised before encoding, so each arrives as %0D%0A. An & or ? inside a part
  // is encoded too and can't start another field.
  return "mailto:" + percentEncode(to) + "?subject=" + percentEncode(subject) +
         "&body=" + percentEncode(withCrLf(body));
}

bool Device::sendEmail(const std::string& to, const std::string& subject, const std::string& body) {
  return openURL(mailtoURL(to, subject, body));
}

}  // namespace qw
