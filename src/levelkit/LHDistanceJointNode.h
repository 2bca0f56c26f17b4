#pragma once
// A distance joint between two physics nodes ("LHDistanceJoint"): the anchors
// kept at their distance, stiff or sprung; with real joints on, its Chipmunk
// constraints.

#include "levelkit/LHJointsProtocol.h"

struct LHDistanceJointDef {
  static constexpr const char* kKindName = "Distance";

  [[nodiscard]] static LHDistanceJointDef read(LHDictionary dict);
  [[nodiscard]] qw::PhysicsJoint* build(const LHJointEnds& ends) const;

  LHJointSpring spring;  // "frequency", "dampingRatio"

  bool operator==(const LHDistanceJointDef&) const = default;
};

class LHDistanceJointNode : public LHJointNodeKind<LHDistanceJointNode, LHDistanceJointDef> {
 public:
  [[nodiscard]] bool isDistanceJointNode() const override { return true; }
};
