#pragma once
// Reading desktop plug-in options: text values with a default for anything
// missing or malformed (a bad value is reported once, where it is read).

#include <string>

#include "plugins/PluginParam.h"

namespace qw::plugin {

[[nodiscard]] std::string optionString(const StringMap& options, const std::string& key,
                                       std::string fallback);
/// "true"/"false", "1"/"0", "yes"/"no".
[[nodiscard]] bool optionBool(const StringMap& options, const std::string& key, bool fallback);
/// A finite number within [minimum, maximum].
[[nodiscard]] float optionFloat(const StringMap& options, const std::string& key, float fallback,
                                float minimum, float maximum);

}  // namespace qw::plugin
