#pragma once
// A wheel joint between two physics nodes ("LHWheelJoint"): a sprung slide
// along an axis, free to turn, with an optional motor; with real joints on,
// its Chipmunk constraints.

#include "levelkit/LHJointsProtocol.h"

struct LHWheelJointDef {
  static constexpr const char* kKindName = "Wheel";

  [[nodiscard]] static LHWheelJointDef read(LHDictionary dict);
  [[nodiscard]] qw::PhysicsJoint* build(const LHJointEnds& ends) const;

  qw::Vec2 axis;         // "axis", y downward
  LHJointSpring spring;  // "wheelFrequencyHz", "wheelDampingRatio"
  LHJointMotor motor;    // "enableWheelMotor", "wheelMotorSpeed", "wheelMaxMotorForce"

  bool operator==(const LHWheelJointDef&) const = default;
};

class LHWheelJointNode : public LHJointNodeKind<LHWheelJointNode, LHWheelJointDef> {
 public:
  [[nodiscard]] bool isWheelJointNode() const override { return true; }
};
