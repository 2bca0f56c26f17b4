#include "levelkit/LHWheelJointNode.h"

LHWheelJointNode* LHWheelJointNode::nodeWithDictionary(LHDictionary dict, qw::Node* parent) {
  return LHCreateNodeWithDictionary<LHWheelJointNode>(dict, parent);
}

bool LHWheelJointNode::initWithDictionary(LHDictionary dict, qw::Node* parent) {
  if (!qw::Node::init()) return false;
  if (!loadCommonNodeFromDictionary(dict, parent)) return false;
  return true;
}
