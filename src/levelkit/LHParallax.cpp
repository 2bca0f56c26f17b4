#include "levelkit/LHParallax.h"

LHParallax* LHParallax::nodeWithDictionary(LHDictionary dict, qw::Node* parent) {
  return LHCreateNodeWithDictionary<LHParallax>(dict, parent);
}

bool LHParallax::initWithDictionary(LHDictionary dict, qw::Node* parent) {
  if (!qw::Node::init()) return false;
  if (!loadCommonNodeFromDictionary(dict, parent)) return false;
  return true;
}
