#include "levelkit/LHAnimationFrame.h"

#include <cmath>

#include "levelkit/LHUtils.h"

namespace {

// Every entry of `dict[key]` whose text parses into a finite value.
template <class T, class Parse>
void readValues(LHDictionary dict, const char* key, std::unordered_map<std::string, T>& values, Parse parse) {
  for (const auto& [uuid, text] : dict.dictForKey(key)) {
    T value{};
    if (parse(text, value)) values.insert_or_assign(uuid, value);
  }
}

bool finiteNumber(const qw::Value& text, float& value) {
  value = text.asFloat();
  return std::isfinite(value);
}

// Malformed text, or a number that is not finite, is no value at all rather
// than the zero the text forms read it as.
bool pointValue(const qw::Value& text, qw::Vec2& value) {
  return LHUtils::parsePoint(text.asString(), value);
}

bool sizeValue(const qw::Value& text, qw::Size& value) {
  qw::Vec2 pair;
  if (!LHUtils::parsePoint(text.asString(), pair)) return false;
  value = {pair.x, pair.y};
  return true;
}

}  // namespace

bool LHFrame::initWithDictionary(LHDictionary dict, LHAnimationProperty* property) {
  property_ = property;
  frameNumber_ = dict.intForKey("frameIndex");
  return true;
}

bool LHPositionFrame::initWithDictionary(LHDictionary dict, LHAnimationProperty* property) {
  LHFrame::initWithDictionary(dict, property);
  readValues(dict, "positions", values_, pointValue);
  return true;
}

qw::Vec2 LHPositionFrame::positionForUUID(const std::string& uuid) const {
  const qw::Vec2* value = valueForUUID(uuid);
  return value ? *value : qw::Vec2{};
}

bool LHRotationFrame::initWithDictionary(LHDictionary dict, LHAnimationProperty* property) {
  LHFrame::initWithDictionary(dict, property);
  readValues(dict, "rotations", values_, finiteNumber);
  return true;
}

float LHRotationFrame::rotationForUUID(const std::string& uuid) const {
  const float* value = valueForUUID(uuid);
  return value ? *value : 0.0f;
}

bool LHScaleFrame::initWithDictionary(LHDictionary dict, LHAnimationProperty* property) {
  LHFrame::initWithDictionary(dict, property);
  readValues(dict, "scales", values_, sizeValue);
  return true;
}

qw::Size LHScaleFrame::scaleForUUID(const std::string& uuid) const {
  const qw::Size* value = valueForUUID(uuid);
  return value ? *value : qw::Size{};
}

bool LHOpacityFrame::initWithDictionary(LHDictionary dict, LHAnimationProperty* property) {
  LHFrame::initWithDictionary(dict, property);
  readValues(dict, "opacities", values_, finiteNumber);
  return true;
}

float LHOpacityFrame::opacityForUUID(const std::string& uuid) const {
  const float* value = valueForUUID(uuid);
  return value ? *value : 0.0f;
}

bool LHSpriteFrame::initWithDictionary(LHDictionary dict, LHAnimationProperty* property) {
  LHFrame::initWithDictionary(dict, property);
  spriteFrameName_ = dict.stringForKey("spriteSheetName");
  return true;
}
