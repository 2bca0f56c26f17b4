#include "levelkit/LHPrismaticJointNode.h"

LHPrismaticJointNode* LHPrismaticJointNode::nodeWithDictionary(LHDictionary dict, qw::Node* parent) {
  return LHCreateNodeWithDictionary<LHPrismaticJointNode>(dict, parent);
}

bool LHPrismaticJointNode::initWithDictionary(LHDictionary dict, qw::Node* parent) {
  if (!qw::Node::init()) return false;
  if (!loadCommonNodeFromDictionary(dict, parent)) return false;
  return true;
}
