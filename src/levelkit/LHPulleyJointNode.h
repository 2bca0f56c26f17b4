#pragma once
// A pulley joint between two physics nodes ("LHPulleyJoint"): its keys
// ("groundAnchorA", "groundAnchorB", "ratio") and, with real joints on, its Chipmunk constraints.

#include "levelkit/LHJointsProtocol.h"

class LHPulleyJointNode : public LHJointNode {
 public:
  [[nodiscard]] static LHPulleyJointNode* nodeWithDictionary(LHDictionary dict, qw::Node* parent);
  [[nodiscard]] bool isPulleyJointNode() const override { return true; }

  [[nodiscard]] qw::Vec2 getGroundAnchorA() const { return groundAnchorA_; }
  [[nodiscard]] qw::Vec2 getGroundAnchorB() const { return groundAnchorB_; }
  [[nodiscard]] float getRatio() const { return ratio_; }

  LHPulleyJointNode() = default;

 protected:
  void loadKindFromDictionary(LHDictionary dict) override;
  [[nodiscard]] const char* unsupportedMessage() const override;
  [[nodiscard]] qw::PhysicsJoint* createRealJoint(qw::PhysicsBody* a, qw::PhysicsBody* b) override;

 private:
  qw::Vec2 groundAnchorA_{};
  qw::Vec2 groundAnchorB_{};
  float ratio_{};
};
