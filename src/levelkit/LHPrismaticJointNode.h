#pragma once
// A prismatic joint between two physics nodes ("LHPrismaticJoint").
//
// [X] loads the common keys and children
// [ ] finding the connected nodes and the late-loading report: not yet

#include "engine/Node.h"
#include "levelkit/LHJointsProtocol.h"
#include "levelkit/LHNodeProtocol.h"

class LHPrismaticJointNode : public qw::Node, public LHNodeProtocol, public LHJointsProtocol {
 public:
  [[nodiscard]] static LHPrismaticJointNode* nodeWithDictionary(LHDictionary dict, qw::Node* parent);
  virtual bool initWithDictionary(LHDictionary dict, qw::Node* parent);
  [[nodiscard]] bool isPrismaticJointNode() const override { return true; }

  LHPrismaticJointNode() = default;
};
