#include "levelkit/LHPulleyJointNode.h"

LHPulleyJointNode* LHPulleyJointNode::nodeWithDictionary(LHDictionary dict, qw::Node* parent) {
  return LHCreateNodeWithDictionary<LHPulleyJointNode>(dict, parent);
}

bool LHPulleyJointNode::initWithDictionary(LHDictionary dict, qw::Node* parent) {
  if (!qw::Node::init()) return false;
  if (!loadCommonNodeFromDictionary(dict, parent)) return false;
  return true;
}
