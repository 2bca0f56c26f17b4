/*
 * Reads a pulley joint's settings and builds the joint with its ground points in world space.
 */
#include "levelkit/LHPulleyJointNode.h"

LHPulleyJointDef LHPulleyJointDef::read(LHDictionary dict) {
  return {dict.pointForKey("groundAnchorA"), dict.pointForKey("groundAnchorB"), dict.floatForKey("ratio")};
}

qw::PhysicsJoint* LHPulleyJointDef::build(const LHJointEnds& ends) const {
  // The offset's y is flipped: node A at (100, 200) with (10, 30) gives (110, 170).
  const qw::Vec2 groundA =
      ends.nodeA->convertToWorldSpaceAR({}) + qw::Vec2{groundAnchorA.x, -groundAnchorA.y};
  const qw::Vec2 groundB =
      ends.nodeB->convertToWorldSpaceAR({}) + qw::Vec2{groundAnchorB.x, -groundAnchorB.y};
  return qw::PhysicsJoint::createPulley(ends.bodyA, ends.bodyB, ends.anchorA, ends.anchorB, groundA, groundB,
                                        ratio);
}
