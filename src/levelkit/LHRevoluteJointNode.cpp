#include "levelkit/LHRevoluteJointNode.h"

void LHRevoluteJointNode::loadKindFromDictionary(LHDictionary dict) {
  enableLimit_ = dict.boolForKey("enableLimit");
  enableMotor_ = dict.boolForKey("enableMotor");
  lowerAngle_ = dict.floatForKey("lowerAngle");
  upperAngle_ = dict.floatForKey("upperAngle");
  maxMotorTorque_ = dict.floatForKey("maxMotorTorque");
  motorSpeed_ = dict.floatForKey("motorSpeed");
}

qw::PhysicsJoint* LHRevoluteJointNode::createRealJoint(qw::PhysicsBody* a, qw::PhysicsBody* b) {
  // The editor's angles are degrees, clockwise (its y points down).
  qw::PhysicsJoint::RevoluteOptions options;
  options.limit = enableLimit_;
  options.lowerAngle = -qw::degreesToRadians(upperAngle_);
  options.upperAngle = -qw::degreesToRadians(lowerAngle_);
  options.motor = enableMotor_;
  options.motorSpeed = -qw::degreesToRadians(motorSpeed_);
  options.maxMotorTorque = maxMotorTorque_;
  return qw::PhysicsJoint::createRevolute(a, b, getLocalAnchorA(), getLocalAnchorB(), options);
}
