#pragma once
// What the director draws a frame through. The node tree is walked into the
// renderer by Node::visit(); a back-end turns that into pixels.

#include "engine/Geometry.h"

namespace qw {

class Scene;

class Renderer {
 public:
  virtual ~Renderer() = default;
  /// Draws one whole frame of `scene` (and presents it, where there is a screen).
  virtual void renderFrame(Scene& scene, const Color4B& clearColor) = 0;
  /// A solid rectangle of `size` points at the origin of `nodeToWorld`.
  virtual void drawColorRect(const AffineTransform& nodeToWorld, const Size& size, const Color4B& color) = 0;
};

}  // namespace qw
