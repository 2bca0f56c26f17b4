#pragma once
// The layer that holds a screen's play area. While its scene is loading it
// keeps its position and scale whatever is asked (assets reset and restore it
// around their own loading).

#include "levelkit/LHLayerNode.h"

class LHGameWorldNode : public LHLayerNode<LHGameWorldNode> {
 public:
  [[nodiscard]] bool isGameWorldNode() const override { return true; }

  void setPosition(const qw::Vec2& position) override;
  using qw::Node::setPosition;
  void setScale(float scale) override;
  void setScale(float scaleX, float scaleY) override;
  void setScaleX(float scaleX) override;
  void setScaleY(float scaleY) override;

  // The gravity of the scene's physics world (zero outside a scene).
  [[nodiscard]] qw::Vec2 getGravity() const;
  void setGravity(qw::Vec2 gravity);

  void onEnter() override;
  void update(float dt) override;

 private:
  [[nodiscard]] bool sceneIsLoading() const;
};
