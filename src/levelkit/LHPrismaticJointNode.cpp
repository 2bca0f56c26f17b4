#include "levelkit/LHPrismaticJointNode.h"

namespace {
constexpr float kFreeTravel = 1000.0f;  // points
}

LHPrismaticJointDef LHPrismaticJointDef::read(LHDictionary dict) {
  return {LHJointLimit::read(dict, "enablePrismaticLimit", "lowerTranslation", "upperTranslation"),
          LHJointMotor::read(dict, "enablePrismaticMotor", "prismaticMotorSpeed", "maxMotorForce"),
          dict.pointForKey("axis")};
}

qw::PhysicsJoint* LHPrismaticJointDef::build(const LHJointEnds& ends) const {
  // Chipmunk has no linear motor: the motor keys have no effect. Without a
  // limit the travel is long enough for any level.
  const float lower = limit.enabled ? limit.lower : -kFreeTravel;
  const float upper = limit.enabled ? limit.upper : kFreeTravel;
  return qw::PhysicsJoint::createPrismatic(ends.bodyA, ends.bodyB, ends.anchorA, ends.anchorB,
                                           {axis.x, -axis.y}, lower, upper);
}
