#pragma once
// A parallax node ("LHParallax"): shifts its layers (LHParallaxLayer
// children) by their ratios as a followed node, a camera or the parallax
// node itself moves.
//
// [X] following a node or a camera by uuid (searched for until found), or
//     the parallax node's own position
// [X] a layer with ratio r moves by r times the followed displacement since
//     the first pass, in the same direction
// [X] a followed node that leaves the level is let go with a message; the
//     layers then follow the parallax node itself

#include <string>

#include "engine/Geometry.h"
#include "engine/Node.h"
#include "engine/Ref.h"
#include "levelkit/LHFollowedNode.h"
#include "levelkit/LHNodeAnimationProtocol.h"
#include "levelkit/LHNodeProtocol.h"

class LHParallax : public qw::Node, public LHNodeProtocol, public LHNodeAnimationProtocol {
 public:
  [[nodiscard]] static LHParallax* nodeWithDictionary(LHDictionary dict, qw::Node* parent);
  virtual bool initWithDictionary(LHDictionary dict, qw::Node* parent);
  [[nodiscard]] bool isParallax() const override { return true; }

  [[nodiscard]] qw::Node* followedNode();
  void followNode(qw::Node* node);

  void visit(qw::Renderer& renderer, const qw::AffineTransform& parentToWorld) override;

  LHParallax() = default;

 private:
  void moveLayers();

  LHFollowedNode followed_;
  qw::Vec2 previousFollowedPosition_;
  qw::Vec2 initialFollowedPosition_;
};
