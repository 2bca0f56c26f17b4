#pragma once
// The group of nodes a root bone carries ("LHBoneNodes").
//
// [X] loads the common keys and children

#include "engine/Node.h"
#include "levelkit/LHNodeProtocol.h"

class LHBoneNodes : public qw::Node, public LHNodeProtocol {
 public:
  [[nodiscard]] static LHBoneNodes* nodeWithDictionary(LHDictionary dict, qw::Node* parent);
  virtual bool initWithDictionary(LHDictionary dict, qw::Node* parent);
  [[nodiscard]] bool isBoneNodes() const override { return true; }

  LHBoneNodes() = default;
};
