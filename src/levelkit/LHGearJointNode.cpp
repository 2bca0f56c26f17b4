#include "levelkit/LHGearJointNode.h"

void LHGearJointNode::loadKindFromDictionary(LHDictionary dict) {
  jointAUUID_ = dict.stringForKey("jointAUUID");
  jointBUUID_ = dict.stringForKey("jointBUUID");
  gearRatio_ = dict.floatForKey("gearRatio");
}

void LHGearJointNode::findConnectedJoints() {
  if (jointAUUID_.empty() || jointBUUID_.empty()) return;
  jointA_ = findNodeWithUUID(jointAUUID_);
  jointB_ = findNodeWithUUID(jointBUUID_);
}

bool LHGearJointNode::findExtras() {
  findConnectedJoints();
  return getJointA() && getJointB();
}

qw::PhysicsJoint* LHGearJointNode::createRealJoint(qw::PhysicsBody* a, qw::PhysicsBody* b) {
  return qw::PhysicsJoint::createGear(a, b, gearRatio_);
}
