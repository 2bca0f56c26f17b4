#pragma once
// A revolute joint between two physics nodes ("LHRevoluteJoint").
//
// [X] loads the common keys and children
// [ ] finding the connected nodes and the late-loading report: not yet

#include "engine/Node.h"
#include "levelkit/LHJointsProtocol.h"
#include "levelkit/LHNodeProtocol.h"

class LHRevoluteJointNode : public qw::Node, public LHNodeProtocol, public LHJointsProtocol {
 public:
  [[nodiscard]] static LHRevoluteJointNode* nodeWithDictionary(LHDictionary dict, qw::Node* parent);
  virtual bool initWithDictionary(LHDictionary dict, qw::Node* parent);
  [[nodiscard]] bool isRevoluteJointNode() const override { return true; }

  LHRevoluteJointNode() = default;
};
