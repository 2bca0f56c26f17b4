#pragma once
// A prismatic joint between two physics nodes ("LHPrismaticJoint"): a slide
// along an axis with an optional limit; with real joints on, its Chipmunk
// constraints.

#include "levelkit/LHJointsProtocol.h"

struct LHPrismaticJointDef {
  static constexpr const char* kKindName = "Prismatic";

  [[nodiscard]] static LHPrismaticJointDef read(LHDictionary dict);
  [[nodiscard]] qw::PhysicsJoint* build(const LHJointEnds& ends) const;

  LHJointLimit limit;  // "enablePrismaticLimit", "lowerTranslation", "upperTranslation": points
  LHJointMotor motor;  // "enablePrismaticMotor", "prismaticMotorSpeed", "maxMotorForce"
  qw::Vec2 axis;       // "axis", y downward

  bool operator==(const LHPrismaticJointDef&) const = default;
};

class LHPrismaticJointNode : public LHJointNodeKind<LHPrismaticJointNode, LHPrismaticJointDef> {
 public:
  [[nodiscard]] bool isPrismaticJointNode() const override { return true; }
};
