#pragma once
// A prismatic joint between two physics nodes ("LHPrismaticJoint"): its keys
// ("enablePrismaticLimit", "enablePrismaticMotor", "lowerTranslation", "upperTranslation", "maxMotorForce",
// "prismaticMotorSpeed", "axis") and, with real joints on, its Chipmunk constraints.

#include "levelkit/LHJointsProtocol.h"

class LHPrismaticJointNode : public LHJointNodeKind<LHPrismaticJointNode> {
 public:
  [[nodiscard]] bool isPrismaticJointNode() const override { return true; }

  [[nodiscard]] bool getEnableLimit() const { return enableLimit_; }
  [[nodiscard]] bool getEnableMotor() const { return enableMotor_; }
  [[nodiscard]] float getLowerTranslation() const { return lowerTranslation_; }
  [[nodiscard]] float getUpperTranslation() const { return upperTranslation_; }
  [[nodiscard]] float getMaxMotorForce() const { return maxMotorForce_; }
  [[nodiscard]] float getMotorSpeed() const { return motorSpeed_; }
  [[nodiscard]] qw::Vec2 getAxis() const { return axis_; }

  LHPrismaticJointNode() : LHJointNodeKind("Prismatic") {}

 protected:
  void loadKindFromDictionary(LHDictionary dict) override;
  [[nodiscard]] qw::PhysicsJoint* createRealJoint(qw::PhysicsBody* a, qw::PhysicsBody* b) override;

 private:
  bool enableLimit_{};
  bool enableMotor_{};
  float lowerTranslation_{};
  float upperTranslation_{};
  float maxMotorForce_{};
  float motorSpeed_{};
  qw::Vec2 axis_{};
};
