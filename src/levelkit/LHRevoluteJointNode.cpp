#include "levelkit/LHRevoluteJointNode.h"

LHRevoluteJointNode* LHRevoluteJointNode::nodeWithDictionary(LHDictionary dict, qw::Node* parent) {
  return LHCreateNodeWithDictionary<LHRevoluteJointNode>(dict, parent);
}

bool LHRevoluteJointNode::initWithDictionary(LHDictionary dict, qw::Node* parent) {
  if (!qw::Node::init()) return false;
  if (!loadCommonNodeFromDictionary(dict, parent)) return false;
  return true;
}
