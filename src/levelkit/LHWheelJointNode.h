#pragma once
// A wheel joint between two physics nodes ("LHWheelJoint"): its keys
// ("enableWheelMotor", "wheelFrequencyHz", "wheelDampingRatio", "wheelMaxMotorForce", "wheelMotorSpeed",
// "axis") and, with real joints on, its Chipmunk constraints.

#include "levelkit/LHJointsProtocol.h"

class LHWheelJointNode : public LHJointNodeKind<LHWheelJointNode> {
 public:
  [[nodiscard]] bool isWheelJointNode() const override { return true; }

  [[nodiscard]] bool getEnableMotor() const { return enableMotor_; }
  [[nodiscard]] float getFrequency() const { return frequency_; }
  [[nodiscard]] float getDampingRatio() const { return dampingRatio_; }
  [[nodiscard]] float getMaxMotorForce() const { return maxMotorForce_; }
  [[nodiscard]] float getMotorSpeed() const { return motorSpeed_; }
  [[nodiscard]] qw::Vec2 getAxis() const { return axis_; }

  LHWheelJointNode() : LHJointNodeKind("Wheel") {}

 protected:
  void loadKindFromDictionary(LHDictionary dict) override;
  [[nodiscard]] qw::PhysicsJoint* createRealJoint(qw::PhysicsBody* a, qw::PhysicsBody* b) override;

 private:
  bool enableMotor_{};
  float frequency_{};
  float dampingRatio_{};
  float maxMotorForce_{};
  float motorSpeed_{};
  qw::Vec2 axis_{};
};
