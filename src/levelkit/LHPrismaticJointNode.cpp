#include "levelkit/LHPrismaticJointNode.h"

namespace {
constexpr float kFreeTravel = 1000.0f;  // points
}

void LHPrismaticJointNode::loadKindFromDictionary(LHDictionary dict) {
  enableLimit_ = dict.boolForKey("enablePrismaticLimit");
  enableMotor_ = dict.boolForKey("enablePrismaticMotor");
  lowerTranslation_ = dict.floatForKey("lowerTranslation");
  upperTranslation_ = dict.floatForKey("upperTranslation");
  maxMotorForce_ = dict.floatForKey("maxMotorForce");
  motorSpeed_ = dict.floatForKey("prismaticMotorSpeed");
  axis_ = dict.pointForKey("axis");
}

qw::PhysicsJoint* LHPrismaticJointNode::createRealJoint(qw::PhysicsBody* a, qw::PhysicsBody* b) {
  // Chipmunk has no linear motor: the motor keys have no effect. Without a
  // limit the travel is long enough for any level.
  const float lower = enableLimit_ ? lowerTranslation_ : -kFreeTravel;
  const float upper = enableLimit_ ? upperTranslation_ : kFreeTravel;
  return qw::PhysicsJoint::createPrismatic(a, b, getLocalAnchorA(), getLocalAnchorB(), {axis_.x, -axis_.y},
                                           lower, upper);
}
