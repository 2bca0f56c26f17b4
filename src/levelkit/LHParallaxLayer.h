#pragma once
// A layer of a parallax node ("LHParallaxLayer") with its x and y ratios.
//
// [X] loads the common keys and children
// [ ] the ratios and the initial position: not yet

#include "engine/Node.h"
#include "levelkit/LHNodeProtocol.h"

class LHParallaxLayer : public qw::Node, public LHNodeProtocol {
 public:
  [[nodiscard]] static LHParallaxLayer* nodeWithDictionary(LHDictionary dict, qw::Node* parent);
  virtual bool initWithDictionary(LHDictionary dict, qw::Node* parent);
  [[nodiscard]] bool isParallaxLayer() const override { return true; }

  LHParallaxLayer() = default;
};
