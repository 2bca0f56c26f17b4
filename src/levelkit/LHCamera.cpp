#include "levelkit/LHCamera.h"

LHCamera* LHCamera::nodeWithDictionary(LHDictionary dict, qw::Node* parent) {
  return LHCreateNodeWithDictionary<LHCamera>(dict, parent);
}

bool LHCamera::initWithDictionary(LHDictionary dict, qw::Node* parent) {
  if (!qw::Node::init()) return false;
  if (!loadCommonNodeFromDictionary(dict, parent)) return false;
  active_ = dict.boolForKey("activeCamera");
  // The zoom keys are read only for cameras that carry an offset.
  if (dict.containsKey("offset")) zoomOnPinchOrScroll_ = dict.boolForKey("zoomOnPinchOrScroll");
  return true;
}

void LHCamera::pinchZoomWithScaleDeltaAndCenter(float delta, qw::Vec2 center) {
  (void)delta;
  (void)center;
}
