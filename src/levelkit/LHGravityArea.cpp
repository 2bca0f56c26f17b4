#include "levelkit/LHGravityArea.h"

LHGravityArea* LHGravityArea::nodeWithDictionary(LHDictionary dict, qw::Node* parent) {
  return LHCreateNodeWithDictionary<LHGravityArea>(dict, parent);
}

bool LHGravityArea::initWithDictionary(LHDictionary dict, qw::Node* parent) {
  if (!qw::Node::init()) return false;
  if (!loadCommonNodeFromDictionary(dict, parent)) return false;
  return true;
}
