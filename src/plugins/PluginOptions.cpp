/*
 * Turns option text into typed values. Each reader looks its key up in the map and answers the
 * caller's fallback when the key is missing; the bool and float readers also log and fall back
 * when the text does not parse.
 */
#include "plugins/PluginOptions.h"

#include <charconv>
#include <cmath>

#include "engine/Log.h"

namespace qw::plugin {

std::string optionString(const StringMap& options, const std::string& key, std::string fallback) {
  auto found = options.find(key);
  return found == options.end() ? fallback : found->second;
}

bool optionBool(const StringMap& options, const std::string& key, bool fallback) {
  auto found = options.find(key);
  if (found == options.end()) return fallback;
  const std::string& text = found->second;
  // The match is exact and case-sensitive, so "True" is logged and gives the fallback.
  if (text == "true" || text == "1" || text == "yes") return true;
  if (text == "false" || text == "0" || text == "no") return false;
  qw::log("plug-in option \"%s\": \"%s\" is not true or false; using %s", key.c_str(), text.c_str(),
          fallback ? "true" : "false");
  return fallback;
}

float optionFloat(const StringMap& options, const std::string& key, float fallback, float minimum,
                  float maximum) {
  auto found = options.find(key);
  if (found == options.end()) return fallback;
  const std::string& text = found->second;
  float value = 0.0f;
  const char* end = text.data() + text.size();
  auto [ptr, ec] = std::from_chars(text.data(), end, value);
  // The whole text must be one number: "3s" stops before the end and " 3" fails at once, so both
  // give the fallback. The bounds themselves are accepted.
  if (ec != std::errc() || ptr != end || !std::isfinite(value) || value < minimum || value > maximum) {
    qw::log("plug-in option \"%s\": \"%s\" is not a number from %g to %g; using %g", key.c_str(),
            text.c_str(), static_cast<double>(minimum), static_cast<double>(maximum),
            static_cast<double>(fallback));
    return fallback;
  }
  return value;
}

}  // namespace qw::plugin
