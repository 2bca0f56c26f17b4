/*
 * Samples the node's position on each update, ages the samples, and turns them into a textured
 * triangle strip when visited. points_ runs from oldest to newest and is the state that update()
 * and visit() share. Because the samples are in the parent's space, the strip is drawn with the
 * parent's transform rather than the node's own.
 */
#include "engine/MotionStreak.h"

#include <algorithm>
#include <cmath>

#include "engine/Renderer.h"
#include "engine/TextureCache.h"

namespace qw {

MotionStreak* MotionStreak::create(float fadeSeconds, float minSegment, float stroke, const Color3B& color,
                                   const std::string& texturePath) {
  Texture* texture = texturePath.empty() ? nullptr : TextureCache::getInstance().addImage(texturePath);
  return create(fadeSeconds, minSegment, stroke, color, texture);
}

MotionStreak* MotionStreak::create(float fadeSeconds, float minSegment, float stroke, const Color3B& color,
                                   Texture* texture) {
  return createAutoreleased<MotionStreak>(fadeSeconds, minSegment, stroke, color, texture);
}

bool MotionStreak::init(float fadeSeconds, float minSegment, float stroke, const Color3B& color,
                        Texture* texture) {
  if (!Node::init()) return false;
  // update() divides by this, so it must stay above zero.
  fadeSeconds_ = std::max(fadeSeconds, 1e-3f);
  // A negative minimum means "a fraction of the stroke" in common engines.
  minSegment_ = minSegment < 0.0f ? stroke / 5.0f : minSegment;
  stroke_ = stroke;
  texture_ = texture;
  // At 60 frames a second no more points can be alive than this.
  maxPoints_ = static_cast<size_t>(fadeSeconds_ * 60.0f) + 2;
  setColor(color);
  return true;
}

void MotionStreak::reset() { points_.clear(); }

void MotionStreak::onEnter() {
  Node::onEnter();
  scheduleUpdate();
}

void MotionStreak::update(float dt) {
  // Life runs from 1 to 0 over the fade time: with a fade of 0.5 seconds, a step of 0.1 takes 0.2
  // from each point.
  float fade = dt / fadeSeconds_;
  for (Point& p : points_) p.life -= fade;
  std::erase_if(points_, [](const Point& p) { return p.life <= 0.0f; });

  Vec2 head = getPosition();
  // The distance is taken from the last kept point, not the last frame, so slow movement adds up
  // until it is long enough.
  bool add = points_.empty() || points_.back().position.distance(head) >= minSegment_;
  if (add) {
    if (points_.size() >= maxPoints_) points_.erase(points_.begin());
    points_.push_back({head, 1.0f});
  }
}

void MotionStreak::visit(Renderer& renderer, const AffineTransform& parentToWorld) {
  if (!isVisible() || points_.size() < 2) return;
  const Color3B& c = getDisplayedColor();
  float opacity = static_cast<float>(getDisplayedOpacity()) / 255.0f;
  float half = stroke_ * 0.5f;
  size_t n = points_.size();
  vertices_.clear();
  vertices_.reserve((n - 1) * 6);
  // The direction at a point runs between its two neighbours, which smooths the joints; an end
  // point stands in for its missing neighbour. With direction (1, 0) and half 4 the normal is (0,
  // 4), so left lies 4 above the point and right 4 below.
  auto edge = [&](size_t i, Vec2& left, Vec2& right) {
    Vec2 before = points_[i > 0 ? i - 1 : i].position;
    Vec2 after = points_[i + 1 < n ? i + 1 : i].position;
    Vec2 direction = (after - before).normalized();
    Vec2 normal{-direction.y * half, direction.x * half};
    left = points_[i].position + normal;
    right = points_[i].position - normal;
  };
  auto colorAt = [&](size_t i) {
    // Life and node opacity multiply: 0.5 of each gives 0.25 * 255, rounded to 64.
    auto alpha =
        static_cast<uint8_t>(std::lround(std::clamp(points_[i].life * opacity, 0.0f, 1.0f) * 255.0f));
    return Color4B{c.r, c.g, c.b, alpha};
  };
  Vec2 left0;
  Vec2 right0;
  edge(0, left0, right0);
  for (size_t i = 1; i < n; ++i) {
    Vec2 left1;
    Vec2 right1;
    edge(i, left1, right1);
    // v goes from 0 at the oldest point to 1 at the newest; three points get 0, 0.5 and 1.
    float v0 = static_cast<float>(i - 1) / static_cast<float>(n - 1);
    float v1 = static_cast<float>(i) / static_cast<float>(n - 1);
    Color4B a = colorAt(i - 1);
    Color4B b = colorAt(i);
    // Two triangles per segment, sharing the diagonal from left0 to right1.
    vertices_.push_back({left0, {0.0f, v0}, a});
    vertices_.push_back({right0, {1.0f, v0}, a});
    vertices_.push_back({right1, {1.0f, v1}, b});
    vertices_.push_back({left0, {0.0f, v0}, a});
    vertices_.push_back({right1, {1.0f, v1}, b});
    vertices_.push_back({left1, {0.0f, v1}, b});
    // The next segment starts on this same edge, so the strip has no gaps at its joints.
    left0 = left1;
    right0 = right1;
  }
  renderer.drawTriangles(parentToWorld, texture_.get(), vertices_.data(), vertices_.size());
  // Children are drawn where the head is.
  Node::visit(renderer, parentToWorld);
}

}  // namespace qw
