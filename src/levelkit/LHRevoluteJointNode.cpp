/*
 * Reads a revolute joint's limit and motor and builds the joint, converting clockwise degrees to
 * counter-clockwise radians.
 */
#include "levelkit/LHRevoluteJointNode.h"

LHRevoluteJointDef LHRevoluteJointDef::read(LHDictionary dict) {
  return {LHJointLimit::read(dict, "enableLimit", "lowerAngle", "upperAngle"),
          LHJointMotor::read(dict, "enableMotor", "motorSpeed", "maxMotorTorque")};
}

qw::PhysicsJoint* LHRevoluteJointDef::build(const LHJointEnds& ends) const {
  // The editor's angles are degrees, clockwise (its y points down).
  qw::PhysicsJoint::RevoluteOptions options;
  options.limit = limit.enabled;
  // Negation reverses the order, so the bounds swap: 10 to 40 degrees becomes -40 to -10, and the
  // lower bound stays the smaller.
  options.lowerAngle = -qw::degreesToRadians(limit.upper);
  options.upperAngle = -qw::degreesToRadians(limit.lower);
  options.motor = motor.enabled;
  options.motorSpeed = -qw::degreesToRadians(motor.speed);
  options.maxMotorTorque = motor.maxForce;
  return qw::PhysicsJoint::createRevolute(ends.bodyA, ends.bodyB, ends.anchorA, ends.anchorB, options);
}
