/*
 * Reads a wheel joint's axis, spring and motor from the dictionary, then translates them into the
 * engine's options and directions.
 */
#include "levelkit/LHWheelJointNode.h"

namespace {
constexpr float kFreeTravel = 1000.0f;  // points
}

LHWheelJointDef LHWheelJointDef::read(LHDictionary dict) {
  return {dict.pointForKey("axis"), LHJointSpring::read(dict, "wheelFrequencyHz", "wheelDampingRatio"),
          LHJointMotor::read(dict, "enableWheelMotor", "wheelMotorSpeed", "wheelMaxMotorForce")};
}

qw::PhysicsJoint* LHWheelJointDef::build(const LHJointEnds& ends) const {
  qw::PhysicsJoint::WheelOptions options;
  options.frequency = spring.frequency;
  options.dampingRatio = spring.dampingRatio;
  options.travel = kFreeTravel;
  options.motor = motor.enabled;
  // A speed of 180 becomes about -3.14 radians; the sign turns clockwise into the engine's
  // direction.
  options.motorSpeed = -qw::degreesToRadians(motor.speed);  // degrees, clockwise
  options.maxMotorTorque = motor.maxForce;
  // The axis is stored y downward, so (0, 1) is passed as (0, -1).
  return qw::PhysicsJoint::createWheel(ends.bodyA, ends.bodyB, ends.anchorA, ends.anchorB, {axis.x, -axis.y},
                                       options);
}
