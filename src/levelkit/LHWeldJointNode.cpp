#include "levelkit/LHWeldJointNode.h"

void LHWeldJointNode::loadKindFromDictionary(LHDictionary dict) {
  frequency_ = dict.floatForKey("frequency");
  dampingRatio_ = dict.floatForKey("dampingRatio");
}

qw::PhysicsJoint* LHWeldJointNode::createRealJoint(qw::PhysicsBody* a, qw::PhysicsBody* b) {
  return qw::PhysicsJoint::createWeld(a, b, getLocalAnchorA(), getLocalAnchorB(), frequency_, dampingRatio_);
}
