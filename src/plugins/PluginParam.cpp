/*
 * Reads the variant inside a parameter and names its types for messages. Each reader asks for
 * exactly one alternative and answers a zero or empty value when another is held, so no mismatch
 * throws.
 */
#include "plugins/PluginParam.h"

namespace qw::plugin {

namespace {
// The string and map readers answer by reference, so a mismatch needs an object that outlives the
// call.
const std::string kEmptyString;
const StringMap kEmptyMap;
}  // namespace

int PluginParam::asInt() const {
  const int* value = std::get_if<int>(&value_);
  return value ? *value : 0;
}

// Nothing is converted: a parameter holding the int 3 answers 0 here.
float PluginParam::asFloat() const {
  const float* value = std::get_if<float>(&value_);
  return value ? *value : 0.0f;
}

bool PluginParam::asBool() const {
  const bool* value = std::get_if<bool>(&value_);
  return value ? *value : false;
}

const std::string& PluginParam::asString() const {
  const std::string* value = std::get_if<std::string>(&value_);
  return value ? *value : kEmptyString;
}

const StringMap& PluginParam::asStringMap() const {
  const StringMap* value = std::get_if<StringMap>(&value_);
  return value ? *value : kEmptyMap;
}

const char* PluginParam::typeName(Type type) {
  switch (type) {
    case Type::Int:
      return "int";
    case Type::Float:
      return "float";
    case Type::Bool:
      return "bool";
    case Type::String:
      return "string";
    case Type::Map:
      return "map";
  }
  // Reached only by a value outside the enum. With no default case above, a compiler can warn when
  // a new Type has no name.
  return "?";
}

// An empty list gives "()".
std::string describeSignature(const std::vector<PluginParam::Type>& types) {
  std::string text = "(";
  for (size_t i = 0; i < types.size(); ++i) {
    if (i > 0) text += ", ";
    text += PluginParam::typeName(types[i]);
  }
  return text + ")";
}

std::string describeSignature(const PluginParams& params) {
  std::vector<PluginParam::Type> types;
  types.reserve(params.size());
  for (const PluginParam& param : params) types.push_back(param.getType());
  return describeSignature(types);
}

}  // namespace qw::plugin
