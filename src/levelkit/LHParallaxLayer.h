#pragma once
// A layer of a parallax node ("LHParallaxLayer"): "xRatio" and "yRatio" say
// how much of the followed displacement it takes (0 holds still, 1 moves
// with it). A ratio that is not a finite number reads as 0; a negative one
// is kept (the layer moves against the followed node) and reported.

#include "engine/Geometry.h"
#include "engine/Node.h"
#include "levelkit/LHNodeProtocol.h"

class LHParallaxLayer : public qw::Node, public LHNodeProtocol {
 public:
  [[nodiscard]] static LHParallaxLayer* nodeWithDictionary(LHDictionary dict, qw::Node* parent);
  virtual bool initWithDictionary(LHDictionary dict, qw::Node* parent);
  [[nodiscard]] bool isParallaxLayer() const override { return true; }

  [[nodiscard]] float getRatioX() const { return ratioX_; }
  [[nodiscard]] float getRatioY() const { return ratioY_; }
  // Where the layer stood when loading finished.
  [[nodiscard]] qw::Vec2 getInitialPosition() const { return initialPosition_; }

  LHParallaxLayer() = default;

 private:
  float ratioX_ = 0.0f;
  float ratioY_ = 0.0f;
  qw::Vec2 initialPosition_;
};
