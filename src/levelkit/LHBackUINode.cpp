#include "levelkit/LHBackUINode.h"

LHBackUINode* LHBackUINode::nodeWithDictionary(LHDictionary dict, qw::Node* parent) {
  return LHCreateNodeWithDictionary<LHBackUINode>(dict, parent);
}

bool LHBackUINode::initWithDictionary(LHDictionary dict, qw::Node* parent) {
  if (!qw::Node::init()) return false;
  if (parent) parent->addChild(this);
  loadGenericInfoFromDictionary(dict);
  setPosition(qw::Vec2{0.0f, 0.0f});
  loadChildrenFromDictionary(dict);
  return true;
}
