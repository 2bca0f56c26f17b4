/*
 * Reads a weld's spring from the dictionary and passes it, with both bodies and anchors, to the
 * engine's joint factory.
 */
#include "levelkit/LHWeldJointNode.h"

LHWeldJointDef LHWeldJointDef::read(LHDictionary dict) {
  return {LHJointSpring::read(dict, "frequency", "dampingRatio")};
}

qw::PhysicsJoint* LHWeldJointDef::build(const LHJointEnds& ends) const {
  return qw::PhysicsJoint::createWeld(ends.bodyA, ends.bodyB, ends.anchorA, ends.anchorB, spring.frequency,
                                      spring.dampingRatio);
}
