#pragma once
// A weld joint between two physics nodes ("LHWeldJoint"): the anchors and the
// relative angle pinned, stiff or sprung; with real joints on, its Chipmunk
// constraints.

#include "levelkit/LHJointsProtocol.h"

struct LHWeldJointDef {
  static constexpr const char* kKindName = "Weld";

  [[nodiscard]] static LHWeldJointDef read(LHDictionary dict);
  [[nodiscard]] qw::PhysicsJoint* build(const LHJointEnds& ends) const;

  LHJointSpring spring;  // "frequency", "dampingRatio"

  bool operator==(const LHWeldJointDef&) const = default;
};

class LHWeldJointNode : public LHJointNodeKind<LHWeldJointNode, LHWeldJointDef> {
 public:
  // Its own query; the protocol's isLHWeldJointNode stays false.
  [[nodiscard]] virtual bool isWeldJointNode() const { return true; }
};
