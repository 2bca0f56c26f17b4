/*
 * Turns a level's list of points into a drawn curve and keeps the samples as line points. Loading
 * runs once, from initWithDictionary; each later visit updates physics and the active animation,
 * then draws the segments already recorded.
 */
#include "levelkit/LHBezier.h"

#include "levelkit/LHArray.h"
#include "levelkit/LHScene.h"

namespace {

constexpr float kStep = 1.0f / 24.0f;
constexpr float kLineRadius = 1.0f;
constexpr float kByte = 255.0f;

// The four weights add up to 1; at t = 0.5 they are 0.125, 0.375, 0.375 and 0.125.
qw::Vec2 cubic(qw::Vec2 start, qw::Vec2 c1, qw::Vec2 c2, qw::Vec2 end, float t) {
  const float u = 1.0f - t;
  return start * (u * u * u) + c1 * (3.0f * t * u * u) + c2 * (3.0f * t * t * u) + end * (t * t * t);
}

}  // namespace

LHBezier* LHBezier::nodeWithDictionary(LHDictionary dict, qw::Node* parent) {
  return LHCreateNodeWithDictionary<LHBezier>(dict, parent);
}

bool LHBezier::initWithDictionary(LHDictionary dict, qw::Node* parent) {
  if (!qw::Node::init()) return false;
  loadGenericInfoFromDictionary(dict);
  setContentSize({0.0f, 0.0f});
  // Must come before the physics, because an edge-chain body is made from the line points filled
  // in here.
  loadCurveFromDictionary(dict);
  loadPhysicsFromDictionary(dict.dictForKey("nodePhysics"), LHScene::findScene(parent));
  if (parent) parent->addChild(this);
  loadTransformationInfoFromDictionary(dict);
  loadChildrenFromDictionary(dict);
  createAnimationsFromDictionary(dict);
  return true;
}

void LHBezier::loadCurveFromDictionary(LHDictionary dict) {
  const qw::Color3B overlay = dict.colorForKey("colorOverlay");
  const qw::Color4F color{overlay.r / kByte, overlay.g / kByte, overlay.b / kByte,
                          dict.floatForKey("alpha") / kByte};
  const LHArray points = dict.arrayForKey("points");
  linePoints_.clear();
  // Shared by all pieces, so the first sample of a piece is joined to the last one of the piece
  // before.
  qw::Vec2 previousSample;
  bool havePrevious = false;
  const auto piece = [&](LHDictionary from, LHDictionary to) {
    const qw::Vec2 start = from.pointForKey("mainPt");
    // A missing control point falls back on its own end point. With neither, the piece is straight
    // but unevenly sampled: from x = 0 to x = 8, t = 0.25 gives 1.25, not 2.
    const qw::Vec2 c1 = from.boolForKey("hasCtrl2") ? from.pointForKey("ctrl2") : start;
    const qw::Vec2 end = to.pointForKey("mainPt");
    const qw::Vec2 c2 = to.boolForKey("hasCtrl1") ? to.pointForKey("ctrl1") : end;
    // t accumulates in single precision: 25 samples, the last at t ≈ 1.
    for (float t = 0.0f; t <= 1.0f + kStep; t += kStep) {
      const qw::Vec2 b = cubic(start, c1, c2, end, t);
      // The file's points have y down, so y is negated for the node's space.
      const qw::Vec2 sample{b.x, -b.y};
      if (havePrevious) drawSegment(previousSample, sample, kLineRadius, color);
      previousSample = sample;
      havePrevious = true;
      linePoints_.push_back(sample);
    }
  };
  // Three points give the pieces 0-1 and 1-2, and a closed curve adds 2-0. Fewer than two points
  // give none.
  for (std::size_t i = 1; i < points.count(); ++i) piece(points.dictAtIndex(i - 1), points.dictAtIndex(i));
  if (dict.boolForKey("closed") && points.count() >= 2)
    piece(points.dictAtIndex(points.count() - 1), points.dictAtIndex(0));
}

void LHBezier::visit(qw::Renderer& renderer, const qw::AffineTransform& parentToWorld) {
  visitPhysicsProtocol();
  visitActiveAnimation();
  qw::DrawNode::visit(renderer, parentToWorld);
}
