#pragma once
// A pulley joint between two physics nodes ("LHPulleyJoint"): its keys
// ("groundAnchorA", "groundAnchorB", "ratio") and, with real joints on, its Chipmunk constraints.

#include "levelkit/LHJointsProtocol.h"

class LHPulleyJointNode : public LHJointNodeKind<LHPulleyJointNode> {
 public:
  [[nodiscard]] bool isPulleyJointNode() const override { return true; }

  [[nodiscard]] qw::Vec2 getGroundAnchorA() const { return groundAnchorA_; }
  [[nodiscard]] qw::Vec2 getGroundAnchorB() const { return groundAnchorB_; }
  [[nodiscard]] float getRatio() const { return ratio_; }

  LHPulleyJointNode() : LHJointNodeKind("Pulley") {}

 protected:
  void loadKindFromDictionary(LHDictionary dict) override;
  [[nodiscard]] qw::PhysicsJoint* createRealJoint(qw::PhysicsBody* a, qw::PhysicsBody* b) override;

 private:
  qw::Vec2 groundAnchorA_{};
  qw::Vec2 groundAnchorB_{};
  float ratio_{};
};
