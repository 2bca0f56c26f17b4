#pragma once
// A bone of a level's skeleton ("LHBone"): the nodes it carries follow it.
//
// [X] loads the common keys and children
// [ ] angle limits, rigidity, connections to carried nodes, root-bone animation: not yet

#include "engine/Node.h"
#include "levelkit/LHNodeAnimationProtocol.h"
#include "levelkit/LHNodeProtocol.h"

class LHBone : public qw::Node, public LHNodeProtocol, public LHNodeAnimationProtocol {
 public:
  [[nodiscard]] static LHBone* nodeWithDictionary(LHDictionary dict, qw::Node* parent);
  virtual bool initWithDictionary(LHDictionary dict, qw::Node* parent);
  [[nodiscard]] bool isBone() const override { return true; }

  LHBone() = default;
};
