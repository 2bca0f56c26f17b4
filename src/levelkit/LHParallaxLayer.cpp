#include "levelkit/LHParallaxLayer.h"

LHParallaxLayer* LHParallaxLayer::nodeWithDictionary(LHDictionary dict, qw::Node* parent) {
  return LHCreateNodeWithDictionary<LHParallaxLayer>(dict, parent);
}

bool LHParallaxLayer::initWithDictionary(LHDictionary dict, qw::Node* parent) {
  if (!qw::Node::init()) return false;
  if (!loadCommonNodeFromDictionary(dict, parent)) return false;
  return true;
}
