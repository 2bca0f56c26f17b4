#pragma once
// Shows part of a sprite: a radial sweep or a bar, by percentage.
//
// Radial: the part swept clockwise (counter-clockwise when reversed) from
// twelve o'clock about the midpoint, by percentage / 100 of a full turn.
// Bar: a rectangle that grows from the midpoint; the bar change rate says how
// much each axis takes part ((1, 0): horizontal only). Midpoint and rates are
// fractions of the sprite's quad, (0, 0) bottom-left.
//
// The sprite is not a child: the timer draws it, and its colour and opacity
// multiply the timer's own.

#include <vector>

#include "engine/Node.h"
#include "engine/Sprite.h"

namespace qw {

class ProgressTimer : public Node {
 public:
  enum class Type { Radial, Bar };

  static ProgressTimer* create(Sprite* sprite);
  bool init(Sprite* sprite);

  void setType(Type type);
  [[nodiscard]] Type getType() const { return type_; }
  /// Clamped to 0..100.
  void setPercentage(float percentage);
  [[nodiscard]] float getPercentage() const { return percentage_; }
  void setMidpoint(const Vec2& midpoint);
  [[nodiscard]] const Vec2& getMidpoint() const { return midpoint_; }
  void setBarChangeRate(const Vec2& rate);
  [[nodiscard]] const Vec2& getBarChangeRate() const { return barChangeRate_; }
  void setReverseDirection(bool reverse);
  [[nodiscard]] bool isReverseDirection() const { return reverse_; }
  [[nodiscard]] Sprite* getSprite() const { return sprite_.get(); }
  void setSprite(Sprite* sprite);

  /// The shown area as triangles in the quad's unit square (for tests).
  [[nodiscard]] const std::vector<Vec2>& getUnitTriangles();

  void draw(Renderer& renderer, const AffineTransform& nodeToWorld) override;

  ProgressTimer() = default;

 private:
  void rebuild();

  RefPtr<Sprite> sprite_;
  Type type_ = Type::Radial;
  float percentage_ = 0.0f;
  Vec2 midpoint_{0.5f, 0.5f};
  Vec2 barChangeRate_{1.0f, 1.0f};
  bool reverse_ = false;
  bool dirty_ = true;
  std::vector<Vec2> unit_;  // three per triangle
  std::vector<Vertex> vertices_;
};

}  // namespace qw
