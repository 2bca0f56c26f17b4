#pragma once
// A gear joint ("LHGearJoint"): ties the turning of the bodies of two nodes,
// named with the two joints it gears; it connects once both nodes and both
// joints exist.

#include <string>

#include "levelkit/LHJointsProtocol.h"

struct LHGearJointDef {
  static constexpr const char* kKindName = "Gear";

  [[nodiscard]] static LHGearJointDef read(LHDictionary dict);
  [[nodiscard]] qw::PhysicsJoint* build(const LHJointEnds& ends) const;

  std::string jointAUUID;  // "jointAUUID", uuids of two other joint nodes
  std::string jointBUUID;  // "jointBUUID"
  float gearRatio = 0.0f;  // "gearRatio"

  bool operator==(const LHGearJointDef&) const = default;
};

class LHGearJointNode : public LHJointNodeKind<LHGearJointNode, LHGearJointDef> {
 public:
  [[nodiscard]] bool isGearJointNode() const override { return true; }

  void findConnectedJoints();
  [[nodiscard]] qw::Node* getJointA() const { return jointA_.get(); }
  [[nodiscard]] qw::Node* getJointB() const { return jointB_.get(); }

 protected:
  [[nodiscard]] bool findExtras() override;

 private:
  qw::WeakPtr<qw::Node> jointA_;
  qw::WeakPtr<qw::Node> jointB_;
};
