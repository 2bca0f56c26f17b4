#pragma once
// A gear joint ("LHGearJoint"): ties the turning of the bodies of two nodes,
// named with the two joints it gears ("jointAUUID", "jointBUUID") and a
// ratio ("gearRatio"); it connects once both nodes and both joints exist.

#include <string>

#include "levelkit/LHJointsProtocol.h"

class LHGearJointNode : public LHJointNodeKind<LHGearJointNode> {
 public:
  [[nodiscard]] bool isGearJointNode() const override { return true; }

  void findConnectedJoints();
  [[nodiscard]] qw::Node* getJointA() const { return jointA_.get(); }
  [[nodiscard]] qw::Node* getJointB() const { return jointB_.get(); }
  [[nodiscard]] float getGearRatio() const { return gearRatio_; }

  LHGearJointNode() : LHJointNodeKind("Gear") {}

 protected:
  void loadKindFromDictionary(LHDictionary dict) override;
  [[nodiscard]] qw::PhysicsJoint* createRealJoint(qw::PhysicsBody* a, qw::PhysicsBody* b) override;
  [[nodiscard]] bool findExtras() override;

 private:
  std::string jointAUUID_;
  std::string jointBUUID_;
  qw::WeakPtr<qw::Node> jointA_;
  qw::WeakPtr<qw::Node> jointB_;
  float gearRatio_ = 0.0f;
};
