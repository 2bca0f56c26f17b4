#pragma once
// A pulley joint between two physics nodes ("LHPulleyJoint").
//
// [X] loads the common keys and children
// [ ] finding the connected nodes and the late-loading report: not yet

#include "engine/Node.h"
#include "levelkit/LHJointsProtocol.h"
#include "levelkit/LHNodeProtocol.h"

class LHPulleyJointNode : public qw::Node, public LHNodeProtocol, public LHJointsProtocol {
 public:
  [[nodiscard]] static LHPulleyJointNode* nodeWithDictionary(LHDictionary dict, qw::Node* parent);
  virtual bool initWithDictionary(LHDictionary dict, qw::Node* parent);
  [[nodiscard]] bool isPulleyJointNode() const override { return true; }

  LHPulleyJointNode() = default;
};
