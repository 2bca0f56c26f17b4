/*
 * Loads a parallax layer: its ratios, its children and the resting position that LHParallax
 * offsets on later passes.
 */
#include "levelkit/LHParallaxLayer.h"

#include <cmath>

#include "engine/Log.h"

LHParallaxLayer* LHParallaxLayer::nodeWithDictionary(LHDictionary dict, qw::Node* parent) {
  return LHCreateNodeWithDictionary<LHParallaxLayer>(dict, parent);
}

bool LHParallaxLayer::initWithDictionary(LHDictionary dict, qw::Node* parent) {
  if (!qw::Node::init()) return false;
  if (parent) parent->addChild(this);
  loadGenericInfoFromDictionary(dict);
  loadTransformationInfoFromDictionary(dict);
  const auto ratio = [this](LHDictionary from, const char* key) {
    const float value = from.floatForKey(key);
    if (!std::isfinite(value)) {
      qw::logToStandardOutput(
          "WARNING: parallax layer %s: %s is not a number; the layer holds still on that axis.",
          getName().c_str(), key);
      // A non-finite ratio would otherwise spread into the layer's position at the first move.
      return 0.0f;
    }
    if (value < 0.0f) {
      qw::logToStandardOutput(
          "WARNING: parallax layer %s: %s is %g; the layer moves against what it follows.", getName().c_str(),
          key, static_cast<double>(value));
    }
    return value;
  };
  ratioX_ = ratio(dict, "xRatio");
  ratioY_ = ratio(dict, "yRatio");
  loadChildrenFromDictionary(dict);
  // Taken after the transformation is loaded. LHParallax computes each position from this value,
  // not from the current one, so rounding errors do not build up over frames.
  initialPosition_ = getPosition();
  return true;
}
