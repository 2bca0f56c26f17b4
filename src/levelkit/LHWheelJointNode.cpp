#include "levelkit/LHWheelJointNode.h"

namespace {
constexpr float kFreeTravel = 1000.0f;  // points
}

void LHWheelJointNode::loadKindFromDictionary(LHDictionary dict) {
  enableMotor_ = dict.boolForKey("enableWheelMotor");
  frequency_ = dict.floatForKey("wheelFrequencyHz");
  dampingRatio_ = dict.floatForKey("wheelDampingRatio");
  maxMotorForce_ = dict.floatForKey("wheelMaxMotorForce");
  motorSpeed_ = dict.floatForKey("wheelMotorSpeed");
  axis_ = dict.pointForKey("axis");
}

qw::PhysicsJoint* LHWheelJointNode::createRealJoint(qw::PhysicsBody* a, qw::PhysicsBody* b) {
  qw::PhysicsJoint::WheelOptions options;
  options.frequency = frequency_;
  options.dampingRatio = dampingRatio_;
  options.travel = kFreeTravel;
  options.motor = enableMotor_;
  options.motorSpeed = -qw::degreesToRadians(motorSpeed_);  // degrees, clockwise
  options.maxMotorTorque = maxMotorForce_;
  return qw::PhysicsJoint::createWheel(a, b, getLocalAnchorA(), getLocalAnchorB(), {axis_.x, -axis_.y},
                                       options);
}
