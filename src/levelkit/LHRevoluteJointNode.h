#pragma once
// A revolute joint between two physics nodes ("LHRevoluteJoint"): its keys
// ("enableLimit", "enableMotor", "lowerAngle", "upperAngle", "maxMotorTorque", "motorSpeed") and, with real
// joints on, its Chipmunk constraints.

#include "levelkit/LHJointsProtocol.h"

class LHRevoluteJointNode : public LHJointNodeKind<LHRevoluteJointNode> {
 public:
  [[nodiscard]] bool isRevoluteJointNode() const override { return true; }

  [[nodiscard]] bool getEnableLimit() const { return enableLimit_; }
  [[nodiscard]] bool getEnableMotor() const { return enableMotor_; }
  [[nodiscard]] float getLowerAngle() const { return lowerAngle_; }
  [[nodiscard]] float getUpperAngle() const { return upperAngle_; }
  [[nodiscard]] float getMaxMotorTorque() const { return maxMotorTorque_; }
  [[nodiscard]] float getMotorSpeed() const { return motorSpeed_; }

  LHRevoluteJointNode() : LHJointNodeKind("Revolute") {}

 protected:
  void loadKindFromDictionary(LHDictionary dict) override;
  [[nodiscard]] qw::PhysicsJoint* createRealJoint(qw::PhysicsBody* a, qw::PhysicsBody* b) override;

 private:
  bool enableLimit_{};
  bool enableMotor_{};
  float lowerAngle_{};
  float upperAngle_{};
  float maxMotorTorque_{};
  float motorSpeed_{};
};
