#pragma once
// A water body of a level ("LHWaves"): a rectangle whose surface moves in waves.
//
// [X] loads the common keys (no children: the kind holds none)
// [ ] waves, turbulence, splashes and the surface mesh: not yet

#include "engine/Node.h"
#include "levelkit/LHNodeAnimationProtocol.h"
#include "levelkit/LHNodeProtocol.h"

class LHWater : public qw::Node, public LHNodeProtocol, public LHNodeAnimationProtocol {
 public:
  [[nodiscard]] static LHWater* nodeWithDictionary(LHDictionary dict, qw::Node* parent);
  virtual bool initWithDictionary(LHDictionary dict, qw::Node* parent);
  [[nodiscard]] bool isWater() const override { return true; }

  LHWater() = default;
};
