#pragma once
// A distance joint between two physics nodes ("LHDistanceJoint"): its keys
// ("dampingRatio", "frequency") and, with real joints on, its Chipmunk constraints.

#include "levelkit/LHJointsProtocol.h"

class LHDistanceJointNode : public LHJointNodeKind<LHDistanceJointNode> {
 public:
  [[nodiscard]] bool isDistanceJointNode() const override { return true; }

  [[nodiscard]] float getDampingRatio() const { return dampingRatio_; }
  [[nodiscard]] float getFrequency() const { return frequency_; }

  LHDistanceJointNode() : LHJointNodeKind("Distance") {}

 protected:
  void loadKindFromDictionary(LHDictionary dict) override;
  [[nodiscard]] qw::PhysicsJoint* createRealJoint(qw::PhysicsBody* a, qw::PhysicsBody* b) override;

 private:
  float dampingRatio_{};
  float frequency_{};
};
