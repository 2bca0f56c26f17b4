#pragma once
// A fading trail behind a moving point: the node's position is the head.
//
// Every frame the head is sampled; a new point is kept when it lies at least
// the minimum segment away from the last one. Points fade out linearly over
// the fade time and are dropped when gone. The trail is a strip `stroke`
// points wide, its texture (if any) running across the strip in u and along
// it in v. Points are kept in the parent's space, so moving the node moves
// the head only, not the trail already drawn.

#include <string>
#include <vector>

#include "engine/Node.h"
#include "engine/Renderer.h"
#include "engine/Texture.h"

namespace qw {

class MotionStreak : public Node {
 public:
  /// `texturePath` through the texture cache; a missing texture draws a plain strip.
  static MotionStreak* create(float fadeSeconds, float minSegment, float stroke, const Color3B& color,
                              const std::string& texturePath);
  static MotionStreak* create(float fadeSeconds, float minSegment, float stroke, const Color3B& color,
                              Texture* texture);
  bool init(float fadeSeconds, float minSegment, float stroke, const Color3B& color, Texture* texture);

  /// Forgets every point; the next sample starts a new trail.
  void reset();
  void tintWithColor(const Color3B& color) { setColor(color); }
  [[nodiscard]] size_t getPointCount() const { return points_.size(); }
  [[nodiscard]] float getStroke() const { return stroke_; }
  void setStroke(float stroke) { stroke_ = stroke; }
  [[nodiscard]] Texture* getTexture() const { return texture_.get(); }

  void onEnter() override;
  void update(float dt) override;
  void visit(Renderer& renderer, const AffineTransform& parentToWorld) override;

  MotionStreak() = default;

 private:
  struct Point {
    Vec2 position;  // parent space
    float life;     // 1 when added, 0 when gone
  };

  std::vector<Point> points_;
  std::vector<Vertex> vertices_;
  RefPtr<Texture> texture_;
  float fadeSeconds_ = 1.0f;
  float minSegment_ = 1.0f;
  float stroke_ = 1.0f;
  size_t maxPoints_ = 62;
};

}  // namespace qw
