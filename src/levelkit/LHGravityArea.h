#pragma once
// A gravity area of a level ("LHAreaGravity"): pushes the dynamic bodies inside it.
//
// [X] loads the common keys and children
// [ ] the area's size, direction, force and the pushes: not yet

#include "engine/Node.h"
#include "levelkit/LHNodeProtocol.h"

class LHGravityArea : public qw::Node, public LHNodeProtocol {
 public:
  [[nodiscard]] static LHGravityArea* nodeWithDictionary(LHDictionary dict, qw::Node* parent);
  virtual bool initWithDictionary(LHDictionary dict, qw::Node* parent);
  [[nodiscard]] bool isGravityArea() const override { return true; }

  LHGravityArea() = default;
};
