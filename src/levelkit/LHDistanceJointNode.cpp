#include "levelkit/LHDistanceJointNode.h"

void LHDistanceJointNode::loadKindFromDictionary(LHDictionary dict) {
  dampingRatio_ = dict.floatForKey("dampingRatio");
  frequency_ = dict.floatForKey("frequency");
}

qw::PhysicsJoint* LHDistanceJointNode::createRealJoint(qw::PhysicsBody* a, qw::PhysicsBody* b) {
  return qw::PhysicsJoint::createDistance(a, b, getLocalAnchorA(), getLocalAnchorB(), frequency_,
                                          dampingRatio_);
}
