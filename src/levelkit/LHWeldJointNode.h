#pragma once
// A weld joint between two physics nodes ("LHWeldJoint"): its keys
// ("frequency", "dampingRatio") and, with real joints on, its Chipmunk constraints.

#include "levelkit/LHJointsProtocol.h"

class LHWeldJointNode : public LHJointNodeKind<LHWeldJointNode> {
 public:
  // Its own query; the protocol's isLHWeldJointNode stays false.
  [[nodiscard]] virtual bool isWeldJointNode() const { return true; }

  [[nodiscard]] float getFrequency() const { return frequency_; }
  [[nodiscard]] float getDampingRatio() const { return dampingRatio_; }

  LHWeldJointNode() : LHJointNodeKind("Weld") {}

 protected:
  void loadKindFromDictionary(LHDictionary dict) override;
  [[nodiscard]] qw::PhysicsJoint* createRealJoint(qw::PhysicsBody* a, qw::PhysicsBody* b) override;

 private:
  float frequency_{};
  float dampingRatio_{};
};
