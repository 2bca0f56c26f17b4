#pragma once
// A bezier curve of a level ("LHBezier"): cubic pieces between its points,
// each sampled 25 times and drawn as segments; the samples are its line
// points, which an edge-chain body (shape 3) reuses.
//
// A piece from point P to point Q runs P.main → (P.ctrl2 or P.main) →
// (Q.ctrl1 or Q.main) → Q.main; with u = 1 − t its point is
//   B(t) = start·u³ + c1·3t·u² + c2·3t²·u + end·t³.

#include <vector>

#include "engine/DrawNode.h"
#include "engine/Geometry.h"
#include "levelkit/LHNodeAnimationProtocol.h"
#include "levelkit/LHNodeProtocol.h"
#include "levelkit/LHPhysicsProtocol.h"

class LHBezier : public qw::DrawNode,
                 public LHNodeProtocol,
                 public LHNodeAnimationProtocol,
                 public LHPhysicsProtocol {
 public:
  [[nodiscard]] static LHBezier* nodeWithDictionary(LHDictionary dict, qw::Node* parent);
  virtual bool initWithDictionary(LHDictionary dict, qw::Node* parent);
  [[nodiscard]] bool isBezier() const override { return true; }

  // A copy; y upward, in the curve's own space.
  [[nodiscard]] std::vector<qw::Vec2> linePoints() const { return linePoints_; }

  void visit(qw::Renderer& renderer, const qw::AffineTransform& parentToWorld) override;

  LHBezier() = default;

 private:
  void loadCurveFromDictionary(LHDictionary dict);

  std::vector<qw::Vec2> linePoints_;
};
