/*
 * Reads the uuids of two joints and a ratio, finds those joints and builds the gear constraint.
 * findExtras repeats the search on each call and holds back the connection while either joint is
 * missing.
 */
#include "levelkit/LHGearJointNode.h"

LHGearJointDef LHGearJointDef::read(LHDictionary dict) {
  return {dict.stringForKey("jointAUUID"), dict.stringForKey("jointBUUID"), dict.floatForKey("gearRatio")};
}

qw::PhysicsJoint* LHGearJointDef::build(const LHJointEnds& ends) const {
  return qw::PhysicsJoint::createGear(ends.bodyA, ends.bodyB, gearRatio);
}

void LHGearJointNode::findConnectedJoints() {
  const LHGearJointDef& def = getDef();
  if (def.jointAUUID.empty() || def.jointBUUID.empty()) return;
  jointA_ = findNodeWithUUID(def.jointAUUID);
  jointB_ = findNodeWithUUID(def.jointBUUID);
}

bool LHGearJointNode::findExtras() {
  findConnectedJoints();
  return getJointA() && getJointB();
}
