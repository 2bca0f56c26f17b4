#include "levelkit/LHWeldJointNode.h"

LHWeldJointNode* LHWeldJointNode::nodeWithDictionary(LHDictionary dict, qw::Node* parent) {
  return LHCreateNodeWithDictionary<LHWeldJointNode>(dict, parent);
}

bool LHWeldJointNode::initWithDictionary(LHDictionary dict, qw::Node* parent) {
  if (!qw::Node::init()) return false;
  if (!loadCommonNodeFromDictionary(dict, parent)) return false;
  return true;
}
