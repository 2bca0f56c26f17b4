#include "levelkit/LHWeldJointNode.h"

LHWeldJointNode* LHWeldJointNode::nodeWithDictionary(LHDictionary dict, qw::Node* parent) {
  return LHCreateNodeWithDictionary<LHWeldJointNode>(dict, parent);
}

void LHWeldJointNode::loadKindFromDictionary(LHDictionary dict) {
  frequency_ = dict.floatForKey("frequency");
  dampingRatio_ = dict.floatForKey("dampingRatio");
}

const char* LHWeldJointNode::unsupportedMessage() const {
  return "\n\nWARNING: Weld joint is not supported when using Chipmunk physics engine.\n\n";
}

qw::PhysicsJoint* LHWeldJointNode::createRealJoint(qw::PhysicsBody* a, qw::PhysicsBody* b) {
  return qw::PhysicsJoint::createWeld(a, b, getLocalAnchorA(), getLocalAnchorB(), frequency_, dampingRatio_);
}
