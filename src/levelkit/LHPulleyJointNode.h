#pragma once
// A pulley joint between two physics nodes ("LHPulleyJoint"): a rope over two
// fixed points; with real joints on, its Chipmunk constraints.

#include "levelkit/LHJointsProtocol.h"

struct LHPulleyJointDef {
  static constexpr const char* kKindName = "Pulley";

  [[nodiscard]] static LHPulleyJointDef read(LHDictionary dict);
  [[nodiscard]] qw::PhysicsJoint* build(const LHJointEnds& ends) const;

  qw::Vec2 groundAnchorA;  // "groundAnchorA", from node A's anchor point, y downward
  qw::Vec2 groundAnchorB;  // "groundAnchorB", likewise from node B's
  float ratio = 0.0f;      // "ratio"

  bool operator==(const LHPulleyJointDef&) const = default;
};

class LHPulleyJointNode : public LHJointNodeKind<LHPulleyJointNode, LHPulleyJointDef> {
 public:
  [[nodiscard]] bool isPulleyJointNode() const override { return true; }
};
