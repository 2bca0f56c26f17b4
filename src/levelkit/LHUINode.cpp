#include "levelkit/LHUINode.h"

LHUINode* LHUINode::nodeWithDictionary(LHDictionary dict, qw::Node* parent) {
  return LHCreateNodeWithDictionary<LHUINode>(dict, parent);
}

bool LHUINode::initWithDictionary(LHDictionary dict, qw::Node* parent) {
  if (!qw::Node::init()) return false;
  if (parent) parent->addChild(this);
  loadGenericInfoFromDictionary(dict);
  setPosition(qw::Vec2{0.0f, 0.0f});
  loadChildrenFromDictionary(dict);
  return true;
}
