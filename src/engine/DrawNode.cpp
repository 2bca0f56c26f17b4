/*
 * Turns each shape into coloured triangles when it is added and replays them on every draw. The
 * shape methods end in addTriangle, which appends to the batch picked by batchFor; raw triangle
 * lists go to batchFor directly. Only the last batch is ever extended, which keeps the painting
 * order at the cost of a new batch at each texture change. Shapes pile up until clear, so a caller
 * redrawing a changing picture must clear first.
 */
#include "engine/DrawNode.h"

#include <algorithm>
#include <cmath>

namespace qw {

namespace {
constexpr unsigned kDotSegments = 16;  // enough for dots of a few dozen pixels
constexpr float kTwoPi = 6.28318530717958647692f;
}  // namespace

// Clamping comes first because a value outside 0..1 would not fit a byte. A channel of 0.5 becomes
// 127.5 and rounds to 128.
Color4B toColor4B(const Color4F& color) {
  auto byte = [](float v) { return static_cast<uint8_t>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f)); };
  return {byte(color.r), byte(color.g), byte(color.b), byte(color.a)};
}

DrawNode* DrawNode::create() { return createAutoreleased<DrawNode>(); }

// The reference points into the last batch, so it holds only until another batch is added or the
// list is cleared. Untextured shapes pass null, which matches a last batch without a texture.
std::vector<Vertex>& DrawNode::batchFor(Texture* texture) {
  if (batches_.empty() || batches_.back().texture.get() != texture) batches_.push_back({texture, {}});
  return batches_.back().vertices;
}

void DrawNode::addTriangle(const Vec2& a, const Vec2& b, const Vec2& c, Color4B color) {
  std::vector<Vertex>& v = batchFor(nullptr);
  v.push_back({a, {}, color});
  v.push_back({b, {}, color});
  v.push_back({c, {}, color});
}

void DrawNode::drawDot(const Vec2& position, float radius, const Color4F& color) {
  drawSolidCircle(position, radius, kDotSegments, color);
}

void DrawNode::drawSolidCircle(const Vec2& centre, float radius, unsigned segments, const Color4F& color) {
  if (radius <= 0.0f || segments < 3) return;
  Color4B c = toColor4B(color);
  Vec2 previous = centre + Vec2{radius, 0.0f};
  for (unsigned i = 1; i <= segments; ++i) {
    // The last step, i == segments, comes back to the starting angle and closes the fan; 16
    // segments give 48 vertices.
    float angle = kTwoPi * static_cast<float>(i) / static_cast<float>(segments);
    Vec2 next = centre + Vec2{std::cos(angle) * radius, std::sin(angle) * radius};
    addTriangle(centre, previous, next, c);
    previous = next;
  }
}

void DrawNode::drawSegment(const Vec2& from, const Vec2& to, float radius, const Color4F& color) {
  if (radius <= 0.0f) return;
  Vec2 direction = (to - from).normalized();
  // Without a direction there is no normal to build the stroke on, so coinciding ends become a
  // dot.
  if (direction.isZero()) {
    drawDot(from, radius, color);
    return;
  }
  Vec2 normal{-direction.y * radius, direction.x * radius};
  Color4B c = toColor4B(color);
  addTriangle(from + normal, from - normal, to - normal, c);
  addTriangle(from + normal, to - normal, to + normal, c);
  // Round ends: half discs turned to face away from the segment.
  float base = std::atan2(normal.y, normal.x);
  // The normal lies a quarter turn counterclockwise from the direction, so half a turn on from it
  // sweeps behind `from`, and the opposite half sweeps ahead of `to`. For a segment along +x the
  // first arc runs from 90 to 270 degrees, the second from 270 to 450.
  unsigned half = kDotSegments / 2;
  for (int end = 0; end < 2; ++end) {
    Vec2 centre = end == 0 ? from : to;
    float start = end == 0 ? base : base + kTwoPi / 2.0f;
    Vec2 previous = centre + Vec2{std::cos(start) * radius, std::sin(start) * radius};
    for (unsigned i = 1; i <= half; ++i) {
      float angle = start + (kTwoPi / 2.0f) * static_cast<float>(i) / static_cast<float>(half);
      Vec2 next = centre + Vec2{std::cos(angle) * radius, std::sin(angle) * radius};
      addTriangle(centre, previous, next, c);
      previous = next;
    }
  }
}

void DrawNode::drawLine(const Vec2& from, const Vec2& to, const Color4F& color) {
  Vec2 direction = (to - from).normalized();
  if (direction.isZero()) return;
  Vec2 normal{-direction.y * 0.5f, direction.x * 0.5f};
  Color4B c = toColor4B(color);
  addTriangle(from + normal, from - normal, to - normal, c);
  addTriangle(from + normal, to - normal, to + normal, c);
}

void DrawNode::drawTriangle(const Vec2& a, const Vec2& b, const Vec2& c, const Color4F& color) {
  addTriangle(a, b, c, toColor4B(color));
}

void DrawNode::drawPolygon(const Vec2* vertices, size_t count, const Color4F& fill, float borderWidth,
                           const Color4F& border) {
  if (!vertices || count < 3) return;
  Color4B f = toColor4B(fill);
  if (f.a > 0) {
    // A fan from the first corner: five corners give (0,1,2), (0,2,3) and (0,3,4).
    for (size_t i = 1; i + 1 < count; ++i) addTriangle(vertices[0], vertices[i], vertices[i + 1], f);
  }
  if (borderWidth > 0.0f && border.a > 0.0f) {
    for (size_t i = 0; i < count; ++i)
      drawSegment(vertices[i], vertices[(i + 1) % count], borderWidth, border);
  }
}

void DrawNode::drawSolidRect(const Vec2& origin, const Vec2& destination, const Color4F& color) {
  Vec2 corners[4] = {origin, {destination.x, origin.y}, destination, {origin.x, destination.y}};
  drawPolygon(corners, 4, color, 0.0f, color);
}

void DrawNode::drawRect(const Vec2& origin, const Vec2& destination, const Color4F& color) {
  Vec2 corners[4] = {origin, {destination.x, origin.y}, destination, {origin.x, destination.y}};
  for (size_t i = 0; i < 4; ++i) drawLine(corners[i], corners[(i + 1) % 4], color);
}

void DrawNode::drawTriangles(const std::vector<Vertex>& vertices, Texture* texture) {
  // Vertices left over after the last full triangle are dropped, so 8 become 6. Testing the count
  // before batchFor avoids adding an empty batch.
  size_t count = vertices.size() - vertices.size() % 3;
  if (count == 0) return;
  std::vector<Vertex>& batch = batchFor(texture);
  batch.insert(batch.end(), vertices.begin(), vertices.begin() + static_cast<std::ptrdiff_t>(count));
}

void DrawNode::clear() { batches_.clear(); }

size_t DrawNode::getVertexCount() const {
  size_t total = 0;
  for (const Batch& b : batches_) total += b.vertices.size();
  return total;
}

void DrawNode::draw(Renderer& renderer, const AffineTransform& nodeToWorld) {
  const Color3B& c = getDisplayedColor();
  // The node's colour and opacity are read at draw time, so fading it leaves the stored vertices
  // as they are.
  Color4B tint{c.r, c.g, c.b, getDisplayedOpacity()};
  for (const Batch& batch : batches_) {
    renderer.drawTriangles(nodeToWorld, batch.texture.get(), batch.vertices.data(), batch.vertices.size(),
                           tint, blend_);
  }
}

}  // namespace qw
