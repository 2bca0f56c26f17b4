#include "levelkit/LHDistanceJointNode.h"

LHDistanceJointNode* LHDistanceJointNode::nodeWithDictionary(LHDictionary dict, qw::Node* parent) {
  return LHCreateNodeWithDictionary<LHDistanceJointNode>(dict, parent);
}

void LHDistanceJointNode::loadKindFromDictionary(LHDictionary dict) {
  dampingRatio_ = dict.floatForKey("dampingRatio");
  frequency_ = dict.floatForKey("frequency");
}

const char* LHDistanceJointNode::unsupportedMessage() const {
  return "\n\nWARNING: Distance joint is not supported when using Chipmunk physics engine.\n\n";
}

qw::PhysicsJoint* LHDistanceJointNode::createRealJoint(qw::PhysicsBody* a, qw::PhysicsBody* b) {
  return qw::PhysicsJoint::createDistance(a, b, getLocalAnchorA(), getLocalAnchorB(), frequency_,
                                          dampingRatio_);
}
