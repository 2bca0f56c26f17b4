#pragma once
// Immediate shapes kept until cleared: dots, segments with round ends, lines,
// polygons, rectangles, circles, and raw triangle lists that may be textured
// (with repeat wrapping when the texture asks for it).
//
// Everything is in the node's own points. Shapes are drawn in the order they
// were added; consecutive shapes of the same texture share one command.

#include <vector>

#include "engine/Node.h"
#include "engine/Renderer.h"
#include "engine/Texture.h"

namespace qw {

class DrawNode : public Node {
 public:
  static DrawNode* create();

  void drawDot(const Vec2& position, float radius, const Color4F& color);
  /// A stroke `radius` points either side of the segment, with round ends.
  void drawSegment(const Vec2& from, const Vec2& to, float radius, const Color4F& color);
  /// A one-point-wide line.
  void drawLine(const Vec2& from, const Vec2& to, const Color4F& color);
  void drawTriangle(const Vec2& a, const Vec2& b, const Vec2& c, const Color4F& color);
  /// A convex polygon with an optional border `borderWidth` points wide.
  void drawPolygon(const Vec2* vertices, size_t count, const Color4F& fill, float borderWidth,
                   const Color4F& border);
  void drawSolidRect(const Vec2& origin, const Vec2& destination, const Color4F& color);
  void drawRect(const Vec2& origin, const Vec2& destination, const Color4F& color);
  void drawSolidCircle(const Vec2& centre, float radius, unsigned segments, const Color4F& color);
  /// Three vertices per triangle; with a texture, texture coordinates apply.
  void drawTriangles(const std::vector<Vertex>& vertices, Texture* texture = nullptr);
  void clear();

  void setBlendMode(BlendMode mode) { blend_ = mode; }
  [[nodiscard]] BlendMode getBlendMode() const { return blend_; }
  [[nodiscard]] size_t getVertexCount() const;

  void draw(Renderer& renderer, const AffineTransform& nodeToWorld) override;

  DrawNode() = default;

 private:
  struct Batch {
    RefPtr<Texture> texture;
    std::vector<Vertex> vertices;
  };
  std::vector<Vertex>& batchFor(Texture* texture);
  void addTriangle(const Vec2& a, const Vec2& b, const Vec2& c, Color4B color);

  std::vector<Batch> batches_;
  BlendMode blend_ = BlendMode::Alpha;
};

/// 0..1 floats to bytes, rounded.
[[nodiscard]] Color4B toColor4B(const Color4F& color);

}  // namespace qw
