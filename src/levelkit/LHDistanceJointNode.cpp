#include "levelkit/LHDistanceJointNode.h"

LHDistanceJointNode* LHDistanceJointNode::nodeWithDictionary(LHDictionary dict, qw::Node* parent) {
  return LHCreateNodeWithDictionary<LHDistanceJointNode>(dict, parent);
}

bool LHDistanceJointNode::initWithDictionary(LHDictionary dict, qw::Node* parent) {
  if (!qw::Node::init()) return false;
  if (!loadCommonNodeFromDictionary(dict, parent)) return false;
  return true;
}
