#pragma once
// The layer that holds a screen's play area. While its scene is loading it
// keeps its position and scale whatever is asked (assets reset and restore it
// around their own loading).

#include "engine/Node.h"
#include "levelkit/LHNodeProtocol.h"

class LHGameWorldNode : public qw::Node, public LHNodeProtocol {
 public:
  [[nodiscard]] static LHGameWorldNode* nodeWithDictionary(LHDictionary dict, qw::Node* parent);
  virtual bool initWithDictionary(LHDictionary dict, qw::Node* parent);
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

  LHGameWorldNode() = default;

 private:
  [[nodiscard]] bool sceneIsLoading() const;
};
