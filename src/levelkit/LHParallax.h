#pragma once
// A parallax node ("LHParallax"): shifts its layers as a followed node moves.
//
// [X] loads the common keys and children
// [ ] following a node and moving the layers: not yet

#include "engine/Node.h"
#include "levelkit/LHNodeAnimationProtocol.h"
#include "levelkit/LHNodeProtocol.h"

class LHParallax : public qw::Node, public LHNodeProtocol, public LHNodeAnimationProtocol {
 public:
  [[nodiscard]] static LHParallax* nodeWithDictionary(LHDictionary dict, qw::Node* parent);
  virtual bool initWithDictionary(LHDictionary dict, qw::Node* parent);
  [[nodiscard]] bool isParallax() const override { return true; }

  LHParallax() = default;
};
