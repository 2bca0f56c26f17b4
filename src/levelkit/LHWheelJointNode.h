#pragma once
// A wheel joint between two physics nodes ("LHWheelJoint").
//
// [X] loads the common keys and children
// [ ] finding the connected nodes and the late-loading report: not yet

#include "engine/Node.h"
#include "levelkit/LHJointsProtocol.h"
#include "levelkit/LHNodeProtocol.h"

class LHWheelJointNode : public qw::Node, public LHNodeProtocol, public LHJointsProtocol {
 public:
  [[nodiscard]] static LHWheelJointNode* nodeWithDictionary(LHDictionary dict, qw::Node* parent);
  virtual bool initWithDictionary(LHDictionary dict, qw::Node* parent);
  [[nodiscard]] bool isWheelJointNode() const override { return true; }

  LHWheelJointNode() = default;
};
