#pragma once
// A bezier curve of a level ("LHBezier"), drawn as line segments.
//
// [X] loads the common keys and children
// [ ] sampling and drawing the curve, its line points, its physics chain: not yet

#include "engine/Node.h"
#include "levelkit/LHNodeAnimationProtocol.h"
#include "levelkit/LHNodeProtocol.h"
#include "levelkit/LHPhysicsProtocol.h"

class LHBezier : public qw::Node,
                 public LHNodeProtocol,
                 public LHNodeAnimationProtocol,
                 public LHPhysicsProtocol {
 public:
  [[nodiscard]] static LHBezier* nodeWithDictionary(LHDictionary dict, qw::Node* parent);
  virtual bool initWithDictionary(LHDictionary dict, qw::Node* parent);
  [[nodiscard]] bool isBezier() const override { return true; }

  LHBezier() = default;
};
