#pragma once
// A gravity area of a level ("LHAreaGravity"): an invisible rectangle that,
// on every drawing pass, pushes each dynamic body with a shape inside it,
// either in one direction (direction × force) or radially: with r half the
// area's width and d a body's distance from the centre, an impulse of
// −force × (r − d) / r along the centre-to-body line when d < r (a positive
// force pulls inwards).

#include "engine/Geometry.h"
#include "engine/Node.h"
#include "levelkit/LHNodeProtocol.h"

class LHGravityArea : public qw::Node, public LHNodeProtocol {
 public:
  [[nodiscard]] static LHGravityArea* nodeWithDictionary(LHDictionary dict, qw::Node* parent);
  virtual bool initWithDictionary(LHDictionary dict, qw::Node* parent);
  [[nodiscard]] bool isGravityArea() const override { return true; }

  [[nodiscard]] bool isRadial() const { return radial_; }
  [[nodiscard]] qw::Vec2 getDirection() const { return direction_; }
  [[nodiscard]] float getForce() const { return force_; }
  // The area in world space.
  [[nodiscard]] qw::Rect globalRect() const;
  // The pushes of one pass (visit runs it before drawing).
  void applyPushes();

  void visit(qw::Renderer& renderer, const qw::AffineTransform& parentToWorld) override;

  LHGravityArea() = default;

 private:
  qw::Vec2 direction_;
  float force_ = 0.0f;
  bool radial_ = false;
};
