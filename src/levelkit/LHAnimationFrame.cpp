/*
 * Fills keyframes from their dictionaries: the base reads the frame number, and each kind then
 * reads its own key. The per-node kinds give initValues a parser that returns false for an
 * unusable entry, which is then not stored. For such a node valueForUUID answers null, and the
 * property passes over the keyframe.
 */
#include "levelkit/LHAnimationFrame.h"

#include <cmath>

#include "levelkit/LHUtils.h"

namespace {

// Writes `value` even when it returns false, so the caller must check the result before keeping
// it.
bool finiteNumber(const qw::Value& text, float& value) {
  value = text.asFloat();
  return std::isfinite(value);
}

// Malformed text, or a number that is not finite, is no value at all rather
// than the zero the text forms read it as.
bool pointValue(const qw::Value& text, qw::Vec2& value) {
  return LHUtils::parsePoint(text.asString(), value);
}

// Scales come as point text: x becomes the width and y the height.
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
  return initValues(dict, property, "positions", pointValue);
}

bool LHRotationFrame::initWithDictionary(LHDictionary dict, LHAnimationProperty* property) {
  return initValues(dict, property, "rotations", finiteNumber);
}

bool LHScaleFrame::initWithDictionary(LHDictionary dict, LHAnimationProperty* property) {
  return initValues(dict, property, "scales", sizeValue);
}

bool LHOpacityFrame::initWithDictionary(LHDictionary dict, LHAnimationProperty* property) {
  return initValues(dict, property, "opacities", finiteNumber);
}

bool LHSpriteFrame::initWithDictionary(LHDictionary dict, LHAnimationProperty* property) {
  LHFrame::initWithDictionary(dict, property);
  spriteFrameName_ = dict.stringForKey("spriteSheetName");
  return true;
}
