#include "levelkit/LHPulleyJointNode.h"

void LHPulleyJointNode::loadKindFromDictionary(LHDictionary dict) {
  groundAnchorA_ = dict.pointForKey("groundAnchorA");
  groundAnchorB_ = dict.pointForKey("groundAnchorB");
  ratio_ = dict.floatForKey("ratio");
}

qw::PhysicsJoint* LHPulleyJointNode::createRealJoint(qw::PhysicsBody* a, qw::PhysicsBody* b) {
  // Each ground anchor is measured from its node's anchor point, y downward.
  const qw::Vec2 groundA =
      getNodeA()->convertToWorldSpaceAR({}) + qw::Vec2{groundAnchorA_.x, -groundAnchorA_.y};
  const qw::Vec2 groundB =
      getNodeB()->convertToWorldSpaceAR({}) + qw::Vec2{groundAnchorB_.x, -groundAnchorB_.y};
  return qw::PhysicsJoint::createPulley(a, b, getLocalAnchorA(), getLocalAnchorB(), groundA, groundB, ratio_);
}
