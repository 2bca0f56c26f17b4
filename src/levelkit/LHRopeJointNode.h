#pragma once
// A rope between two physics nodes ("LHRopeJoint"), cut by a swipe when allowed.
//
// [X] loads the common keys and children
// [ ] the limit joint, the hanging curve and its drawing, cutting (cutWithLineFromPointA does nothing yet):
// not yet

#include "engine/Geometry.h"
#include "engine/Node.h"
#include "levelkit/LHJointsProtocol.h"
#include "levelkit/LHNodeProtocol.h"

class LHRopeJointNode : public qw::Node, public LHNodeProtocol, public LHJointsProtocol {
 public:
  [[nodiscard]] static LHRopeJointNode* nodeWithDictionary(LHDictionary dict, qw::Node* parent);
  virtual bool initWithDictionary(LHDictionary dict, qw::Node* parent);
  [[nodiscard]] bool isRopeJointNode() const override { return true; }
  [[nodiscard]] bool canBeCut() const { return canBeCut_; }
  // Cuts the rope where the swipe from a to b (world space) crosses it.
  void cutWithLineFromPointA(qw::Vec2 a, qw::Vec2 b);

  LHRopeJointNode() = default;

 private:
  bool canBeCut_ = false;
};
