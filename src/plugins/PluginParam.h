#pragma once
// A typed argument or result of a named plug-in function.
//
// [X] int, float, bool, string and string-to-string map
// [X] construction from double is deleted: a score must be sent as a float,
//     and an accidental double would otherwise quietly become one
// [ ] no nested maps, no arrays (no plug-in call needs them)

#include <cstdint>
#include <map>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace qw::plugin {

/// Developer information, advert info and event info maps.
using StringMap = std::map<std::string, std::string>;

class PluginParam {
 public:
  enum class Type : std::uint8_t { Int, Float, Bool, String, Map };

  PluginParam(int value) : value_(value) {}                            // NOLINT: implicit on purpose
  PluginParam(float value) : value_(value) {}                          // NOLINT
  PluginParam(bool value) : value_(value) {}                           // NOLINT
  PluginParam(std::string value) : value_(std::move(value)) {}         // NOLINT
  PluginParam(std::string_view value) : value_(std::string(value)) {}  // NOLINT
  PluginParam(const char* value) : value_(std::string(value)) {}       // NOLINT
  PluginParam(StringMap value) : value_(std::move(value)) {}           // NOLINT
  PluginParam(double) = delete;

  [[nodiscard]] Type getType() const { return static_cast<Type>(value_.index()); }
  /// The value, or the type's zero when the parameter holds another type.
  [[nodiscard]] int asInt() const;
  [[nodiscard]] float asFloat() const;
  [[nodiscard]] bool asBool() const;
  [[nodiscard]] const std::string& asString() const;
  [[nodiscard]] const StringMap& asStringMap() const;

  [[nodiscard]] static const char* typeName(Type type);

  friend bool operator==(const PluginParam&, const PluginParam&) = default;

 private:
  // Index order matches Type.
  std::variant<int, float, bool, std::string, StringMap> value_;
};

using PluginParams = std::vector<PluginParam>;

/// "(string, float)": for messages about mismatched calls.
[[nodiscard]] std::string describeSignature(const std::vector<PluginParam::Type>& types);
[[nodiscard]] std::string describeSignature(const PluginParams& params);

}  // namespace qw::plugin
