/*
 * Reads typed values out of a property list dictionary it does not own. The readers look a key up
 * through objectForKey, which covers both a missing map and a missing key, so they need just one
 * null test. Points, sizes and rectangles go through stringForKey to the LHUtils parsers, which
 * receive empty text for a missing key.
 */
#include "levelkit/LHDictionary.h"

#include "levelkit/LHUtils.h"

namespace {
const qw::ValueMap kEmptyMap;
// Lasts for the whole program, so stringForKey can return a reference even when there is no value.
const std::string kEmptyText;
}  // namespace

LHDictionary LHDictionary::fromValue(const qw::Value* value) {
  if (!value) return {};
  return LHDictionary(value->asValueMap());
}

const qw::Value* LHDictionary::objectForKey(std::string_view key) const {
  return map_ ? map_->get(key) : nullptr;
}

LHDictionary LHDictionary::dictForKey(std::string_view key) const { return fromValue(objectForKey(key)); }

LHArray LHDictionary::arrayForKey(std::string_view key) const {
  return LHArray::fromValue(objectForKey(key));
}

const std::string& LHDictionary::stringForKey(std::string_view key) const {
  const qw::Value* value = objectForKey(key);
  return value ? value->asString() : kEmptyText;
}

float LHDictionary::floatForKey(std::string_view key) const {
  const qw::Value* value = objectForKey(key);
  return value ? value->asFloat() : 0.0f;
}

int LHDictionary::intForKey(std::string_view key) const {
  const qw::Value* value = objectForKey(key);
  return value ? value->asInt() : 0;
}

bool LHDictionary::boolForKey(std::string_view key) const {
  const std::string& text = stringForKey(key);
  // The match is exact: "0.0" and "False" read as true.
  return !(text.empty() || text == "0" || text == "false");
}

qw::Vec2 LHDictionary::pointForKey(std::string_view key) const {
  return LHUtils::pointFromString(stringForKey(key));
}

qw::Size LHDictionary::sizeForKey(std::string_view key) const {
  return LHUtils::sizeFromString(stringForKey(key));
}

qw::Rect LHDictionary::rectForKey(std::string_view key) const {
  return LHUtils::rectFromString(stringForKey(key));
}

qw::Color3B LHDictionary::colorForKey(std::string_view key) const {
  const qw::Value* value = objectForKey(key);
  return value ? LHUtils::color3BFromString(value->asString()) : qw::Color3B::BLACK;
}

// A view without a map iterates the shared empty map; both ends must come from the same map for a
// loop to stop at once.
qw::ValueMap::const_iterator LHDictionary::begin() const { return map_ ? map_->begin() : kEmptyMap.begin(); }

qw::ValueMap::const_iterator LHDictionary::end() const { return map_ ? map_->end() : kEmptyMap.end(); }
