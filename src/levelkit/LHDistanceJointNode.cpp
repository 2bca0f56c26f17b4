/*
 * Reads the spring settings of a distance joint and builds the physics joint from them and the two
 * bodies with their anchors.
 */
#include "levelkit/LHDistanceJointNode.h"

LHDistanceJointDef LHDistanceJointDef::read(LHDictionary dict) {
  return {LHJointSpring::read(dict, "frequency", "dampingRatio")};
}

qw::PhysicsJoint* LHDistanceJointDef::build(const LHJointEnds& ends) const {
  return qw::PhysicsJoint::createDistance(ends.bodyA, ends.bodyB, ends.anchorA, ends.anchorB,
                                          spring.frequency, spring.dampingRatio);
}
