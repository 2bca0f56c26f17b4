#pragma once
// A solid colour rectangle, as large as the design area unless sized.
// Like every layer it places its bottom-left corner at its position.

#include "engine/Node.h"

namespace qw {

class LayerColor : public Node {
 public:
  static LayerColor* create();
  static LayerColor* create(const Color4B& color);
  static LayerColor* create(const Color4B& color, float width, float height);
  bool init() override;
  bool init(const Color4B& color, float width, float height);

  void draw(Renderer& renderer, const AffineTransform& nodeToWorld) override;

  LayerColor() = default;
};

}  // namespace qw
