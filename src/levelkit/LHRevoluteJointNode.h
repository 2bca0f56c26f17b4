#pragma once
// A revolute joint between two physics nodes ("LHRevoluteJoint"): a pin with
// an optional limit and motor; with real joints on, its Chipmunk constraints.

#include "levelkit/LHJointsProtocol.h"

struct LHRevoluteJointDef {
  static constexpr const char* kKindName = "Revolute";

  [[nodiscard]] static LHRevoluteJointDef read(LHDictionary dict);
  [[nodiscard]] qw::PhysicsJoint* build(const LHJointEnds& ends) const;

  LHJointLimit limit;  // "enableLimit", "lowerAngle", "upperAngle": degrees, clockwise
  LHJointMotor motor;  // "enableMotor", "motorSpeed", "maxMotorTorque"

  bool operator==(const LHRevoluteJointDef&) const = default;
};

class LHRevoluteJointNode : public LHJointNodeKind<LHRevoluteJointNode, LHRevoluteJointDef> {
 public:
  [[nodiscard]] bool isRevoluteJointNode() const override { return true; }
};
