#include "levelkit/LHWater.h"

LHWater* LHWater::nodeWithDictionary(LHDictionary dict, qw::Node* parent) {
  return LHCreateNodeWithDictionary<LHWater>(dict, parent);
}

bool LHWater::initWithDictionary(LHDictionary dict, qw::Node* parent) {
  if (!qw::Node::init()) return false;
  if (parent) parent->addChild(this);
  loadGenericInfoFromDictionary(dict);
  loadTransformationInfoFromDictionary(dict);
  return true;
}
