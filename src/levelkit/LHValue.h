#pragma once
// A boxed point and colour, so points can live in reference-counted lists
// (shape outlines, rope points, intersection results). Whichever of the two
// was not given stays zero.

#include "engine/Geometry.h"
#include "engine/Ref.h"

class LHValue : public qw::Ref {
 public:
  [[nodiscard]] static LHValue* create(const qw::Vec2& point);
  [[nodiscard]] static LHValue* create(const qw::Color4F& color);
  bool init(const qw::Vec2& point);
  bool init(const qw::Color4F& color);

  [[nodiscard]] qw::Vec2 getPoint() const { return point_; }
  [[nodiscard]] qw::Color4F getColor4F() const { return color_; }

  LHValue() = default;

 private:
  qw::Vec2 point_;
  qw::Color4F color_{0.0f, 0.0f, 0.0f, 0.0f};
};
