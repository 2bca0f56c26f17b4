#include "levelkit/LHRopeJointNode.h"

LHRopeJointNode* LHRopeJointNode::nodeWithDictionary(LHDictionary dict, qw::Node* parent) {
  return LHCreateNodeWithDictionary<LHRopeJointNode>(dict, parent);
}

bool LHRopeJointNode::initWithDictionary(LHDictionary dict, qw::Node* parent) {
  if (!qw::Node::init()) return false;
  if (!loadCommonNodeFromDictionary(dict, parent)) return false;
  canBeCut_ = dict.boolForKey("canBeCut");
  return true;
}

void LHRopeJointNode::cutWithLineFromPointA(qw::Vec2 a, qw::Vec2 b) {
  (void)a;
  (void)b;
}
