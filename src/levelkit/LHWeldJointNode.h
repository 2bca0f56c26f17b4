#pragma once
// A weld joint between two physics nodes ("LHWeldJoint").
//
// [X] loads the common keys and children
// [ ] finding the connected nodes and the late-loading report: not yet

#include "engine/Node.h"
#include "levelkit/LHJointsProtocol.h"
#include "levelkit/LHNodeProtocol.h"

class LHWeldJointNode : public qw::Node, public LHNodeProtocol, public LHJointsProtocol {
 public:
  [[nodiscard]] static LHWeldJointNode* nodeWithDictionary(LHDictionary dict, qw::Node* parent);
  virtual bool initWithDictionary(LHDictionary dict, qw::Node* parent);
  // Its own query; the protocol's isLHWeldJointNode stays false.
  [[nodiscard]] virtual bool isWeldJointNode() const { return true; }

  LHWeldJointNode() = default;
};
