#pragma once
// A textured shape of a level ("LHTexturedShape"): triangles with an outline.
//
// [X] loads the common keys and children
// [ ] triangles, outline, texture and tiling, its draw node and physics: not yet

#include "engine/Node.h"
#include "levelkit/LHNodeAnimationProtocol.h"
#include "levelkit/LHNodeProtocol.h"
#include "levelkit/LHPhysicsProtocol.h"

class LHShape : public qw::Node,
                public LHNodeProtocol,
                public LHNodeAnimationProtocol,
                public LHPhysicsProtocol {
 public:
  [[nodiscard]] static LHShape* nodeWithDictionary(LHDictionary dict, qw::Node* parent);
  virtual bool initWithDictionary(LHDictionary dict, qw::Node* parent);
  [[nodiscard]] bool isShape() const override { return true; }

  LHShape() = default;
};
