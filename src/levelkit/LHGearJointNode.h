#pragma once
// A gear joint between two physics nodes ("LHGearJoint").
//
// [X] loads the common keys and children
// [ ] finding the connected nodes and the late-loading report: not yet

#include "engine/Node.h"
#include "levelkit/LHJointsProtocol.h"
#include "levelkit/LHNodeProtocol.h"

class LHGearJointNode : public qw::Node, public LHNodeProtocol, public LHJointsProtocol {
 public:
  [[nodiscard]] static LHGearJointNode* nodeWithDictionary(LHDictionary dict, qw::Node* parent);
  virtual bool initWithDictionary(LHDictionary dict, qw::Node* parent);
  [[nodiscard]] bool isGearJointNode() const override { return true; }

  LHGearJointNode() = default;
};
