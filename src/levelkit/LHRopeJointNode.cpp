// The rope hangs as a catenary. A chain of length L between a and b (dx =
// b.x − a.x > 0, dy = b.y − a.y) under gravity takes the shape
//   y(x) = c · (cosh((x − x0) / c) − 1) + y0,
// whose arc length between the ends is 2c · sinh(dx / 2c) · cosh(m) for the
// midpoint offset m. Eliminating m with the height difference gives
//   √(L² − dy²) = 2c · sinh(dx / 2c),
// so with x = dx / 2c and r = √(L² − dy²) / dx the unknown solves
//   sinh(x) / x = r,
// found by bisection between ln(r + √(r² − 1)) (where sinh x ≥ r·x fails)
// and √(6 (r − 1)) (from sinh x / x ≥ 1 + x² / 6). Then c = dx / 2x, the
// vertex is x0 = a.x + dx/2 − c · asinh((dy / 2c) / sinh(dx / 2c)) and
// y0 places the curve through a. Gravity that does not point down turns the
// problem: the ends are turned about their midpoint until it does, and the
// samples turned back.

#include "levelkit/LHRopeJointNode.h"

#include <cmath>

#include "engine/Log.h"
#include "levelkit/LHScene.h"
#include "levelkit/LHUtils.h"

namespace {

constexpr double kTolerance = 1e-6;
constexpr float kSlack = 0.01f;         // a taut rope is drawn this much longer than the span
constexpr float kHalfEndRadius = 3.0f;  // points
constexpr int kMaxSegments = 10000;     // enough for any screen, bounded for bad files

qw::Vec2 rotateAbout(qw::Vec2 p, qw::Vec2 centre, double radians) {
  // Also true for -0.0, which is what an angle of 0 gives in ropePointsFromPointA; the point then
  // comes back bit for bit, without rounding.
  if (radians == 0.0) return p;
  const double c = std::cos(radians);
  const double s = std::sin(radians);
  const double x = p.x - centre.x;
  const double y = p.y - centre.y;
  return {static_cast<float>(centre.x + x * c - y * s), static_cast<float>(centre.y + x * s + y * c)};
}

bool sameWholePoint(qw::Vec2 a, qw::Vec2 b) {
  return std::trunc(a.x) == std::trunc(b.x) && std::trunc(a.y) == std::trunc(b.y);
}

}  // namespace

LHRopeJointNode* LHRopeJointNode::nodeWithDictionary(LHDictionary dict, qw::Node* parent) {
  return LHCreateNodeWithDictionary<LHRopeJointNode>(dict, parent);
}

LHRopeJointNode::~LHRopeJointNode() {
  // Joints go first, while the bodies they tie together are still held here; in a destructor the
  // call reaches this class's own version.
  shouldRemoveJoint();
  for (qw::RefPtr<qw::PhysicsBody>* body : {&halfABody_, &halfBBody_}) {
    if (*body) {
      (*body)->bindNode(nullptr);
      (*body)->removeFromWorld();
    }
  }
}

bool LHRopeJointNode::initWithDictionary(LHDictionary dict, qw::Node* parent) {
  if (!loadJointNodeFromDictionary(dict, parent)) return false;
  thickness_ = dict.floatForKey("thickness");
  segments_ = dict.intForKey("segments");
  canBeCut_ = dict.boolForKey("canBeCut");
  fadeOutDelay_ = dict.floatForKey("fadeOutDelay");
  removeAfterCut_ = dict.boolForKey("removeAfterCut");
  if (dict.boolForKey("shouldDraw")) {
    if (dict.containsKey("relativeImagePath") && dict.boolForKey("useTexture")) {
      texture_ = LHDrawNode::repeatingTexture(dict.stringForKey("relativeImagePath"), parent, true);
    }
    drawNode_ = makeDrawNode();
  }
  // The colour is written as a rectangle: the origin is red and green, the size is blue and alpha.
  // That alpha is replaced below by "alpha" / 255, so 51 gives 0.2.
  const qw::Rect colour = dict.rectForKey("colorOverlay");
  color_ = {colour.origin.x, colour.origin.y, colour.size.width, colour.size.height};
  alpha_ = dict.floatForKey("alpha") / 255.0f;
  // color_.a keeps the full value while alpha_ is lowered by the fade in visit().
  color_.a = alpha_;
  length_ = dict.floatForKey("length");
  uvRepetitions_ = dict.pointForKey("uvRepetitions");
  return true;
}

LHDrawNode* LHRopeJointNode::makeDrawNode() {
  LHDrawNode* node = LHDrawNode::create();
  node->setTexture(texture_.get());
  addChild(node);
  return node;
}

bool LHRopeJointNode::lateLoading() {
  const auto [bodyA, bodyB] = findConnectedBodies();
  if (!bodyA || !bodyB) return false;
  if (!(std::isfinite(length_) && length_ > 0.0f)) {
    qw::log("WARNING: rope %s needs a positive finite length; it holds nothing.", getName().c_str());
    return false;
  }
  // The range 0 to length_ lets the anchors come together freely and holds them only at full
  // length.
  const qw::RefPtr<qw::PhysicsJoint> joint =
      qw::PhysicsJoint::createLimit(bodyA, bodyB, getLocalAnchorA(), getLocalAnchorB(), 0.0f, length_);
  if (!keepJoint(joint.get(), bodyA->getWorld())) {
    qw::log("WARNING: rope %s between %s and %s cannot hold (bodies that cannot move or are in no world).",
            getName().c_str(), getNodeA()->getName().c_str(), getNodeB()->getName().c_str());
    return false;
  }
  return true;
}

int LHRopeJointNode::gravityDirectionAngle() const {
  const LHScene* scene = LHScene::findScene(this);
  const qw::Vec2 g = scene ? scene->getGlobalGravity() : qw::Vec2{0.0f, -1.0f};
  const int degrees = static_cast<int>(LHUtils::kRadiansToDegrees * std::atan2(g.x, -g.y));
  return ((360 - degrees) % 360 + 360) % 360;
}

// A and B are changed for the caller when the ends swap, so the points run from the new A towards
// the new B; `flipped` tells the caller to allow for that in lengths and texture. An empty result
// means that no curve could be computed.
std::vector<qw::Vec2> LHRopeJointNode::ropePointsFromPointA(qw::Vec2& A, qw::Vec2& B, float length,
                                                            int segments, bool& flipped) const {
  std::vector<qw::Vec2> points;
  flipped = false;
  if (!std::isfinite(A.x) || !std::isfinite(A.y) || !std::isfinite(B.x) || !std::isfinite(B.y)) return points;
  const qw::Vec2 middle = (A + B) * 0.5f;
  const double turn = -static_cast<double>(gravityDirectionAngle()) * std::numbers::pi / 180.0;
  qw::Vec2 a = rotateAbout(A, middle, turn);
  qw::Vec2 b = rotateAbout(B, middle, turn);
  if (a.x > b.x) {
    std::swap(a, b);
    std::swap(A, B);
    flipped = true;
  }
  const double dx = static_cast<double>(b.x) - a.x;
  const double dy = static_cast<double>(b.y) - a.y;
  const double span = std::sqrt(dx * dx + dy * dy);
  double L = length;
  // Negated so that a NaN length also lands here. L must exceed the span, or r below would not be
  // above 1 and the formulas for x would break down: a span of 100 with length 90 is drawn as
  // 100.01.
  if (!(L > span)) L = span + kSlack;
  const int n = std::clamp(segments, 1, kMaxSegments);

  if (dx < 1e-6) {
    // Ends one above the other: the rope hangs straight.
    for (int i = 0; i <= n; ++i)
      points.push_back(A + (B - A) * (static_cast<float>(i) / static_cast<float>(n)));
    return points;
  }

  const double r = std::sqrt(L * L - dy * dy) / dx;
  const auto f = [r](double x) { return std::sinh(x) / x - r; };
  // For ends 100 apart at one height and L = 200, r is 2, so the bracket starts as 1.317 to 2.449
  // and closes on x ≈ 2.177; c is then about 22.96 and the rope sags about 79.6 below its ends.
  double lo = std::log(std::sqrt(r * r - 1.0) + r);
  double hi = std::sqrt(6.0 * (r - 1.0));
  double x = (lo + hi) / 2.0;
  for (int guard = 0; guard < 200; ++guard) {
    if (hi - lo <= kTolerance) break;
    x = (lo + hi) / 2.0;
    const double fm = f(x);
    if (fm == 0.0) break;
    // A sign change between lo and the middle puts the root in the lower half. f(lo) stays
    // negative throughout, so the root stays inside the bracket.
    if ((f(lo) < 0.0) != (fm < 0.0)) {
      hi = x;
    } else {
      lo = x;
    }
    x = (lo + hi) / 2.0;
  }
  const double c = dx / (2.0 * x);
  const double z = (dy / (2.0 * c)) / std::sinh(dx / (2.0 * c));
  const double x0 = a.x + dx / 2.0 - c * std::log(z + std::sqrt(z * z + 1.0));
  const double y0 = a.y - c * (std::cosh((a.x - x0) / c) - 1.0);
  // Values too extreme for double give no curve: the strip then has no triangles and a swipe finds
  // no segment to cross.
  if (!std::isfinite(c) || !std::isfinite(x0) || !std::isfinite(y0)) return points;

  for (int i = 0;; ++i) {
    const double px = a.x + dx * i / n;
    // Leaves out the right end, which is reached at i = n; B itself is added after the loop, free
    // of rounding.
    if (!(px < b.x)) break;
    const double py = c * (std::cosh((px - x0) / c) - 1.0) + y0;
    const qw::Vec2 p = rotateAbout({static_cast<float>(px), static_cast<float>(py)}, middle, -turn);
    if (!points.empty() && points.back() == p) break;
    points.push_back(p);
  }
  if (points.empty() || !sameWholePoint(points.back(), B)) points.push_back(B);
  if (!flipped && !points.empty() && points.front() != A) points.insert(points.begin(), A);
  return points;
}

// s is the segment's direction turned a quarter and scaled to half the thickness: (0, 0) to (10,
// 0) with thickness 4 gives s = (0, 2) and the corners (10, -2), (10, 2), (0, -2), (0, 2). For two
// equal points s stays zero and the corners fall together.
std::vector<qw::Vec2> LHRopeJointNode::thickLinePointsFrom(qw::Vec2 p1, qw::Vec2 p2, float thickness) {
  const qw::Vec2 d = p1 - p2;
  qw::Vec2 s{d.y, -d.x};
  const float length = std::sqrt(s.x * s.x + s.y * s.y);
  if (length > 0.0f) s = s * (thickness * 0.5f / length);
  return {p2 - s, p2 + s, p1 - s, p1 + s};
}

std::vector<qw::Vec2> LHRopeJointNode::shapePointsFromRopePoints(const std::vector<qw::Vec2>& points,
                                                                 float thickness, bool flipped) {
  std::vector<qw::Vec2> outline;
  for (std::size_t i = 1; i < points.size(); ++i) {
    const std::vector<qw::Vec2> c = thickLinePointsFrom(points[i - 1], points[i], thickness);
    const bool last = i + 1 == points.size();
    // corners: [q − s, q + s, p − s, p + s]
    const qw::Vec2 minus = last ? c[0] : c[2];
    const qw::Vec2 plus = last ? c[1] : c[3];
    // The first point of each pair gets u = uvRepetitions_.x in drawRopeShape. Swapping the pair
    // for a flipped rope keeps that edge on the same side as seen from A towards B, so the texture
    // is not mirrored when one end passes over the other.
    if (flipped) {
      outline.push_back(minus);
      outline.push_back(plus);
    } else {
      outline.push_back(plus);
      outline.push_back(minus);
    }
  }
  return outline;
}

void LHRopeJointNode::drawRopeShape(LHDrawNode* drawNode, qw::Vec2 a, qw::Vec2 b, float length,
                                    int segments) const {
  if (!drawNode) return;
  bool flipped = false;
  const std::vector<qw::Vec2> rope = ropePointsFromPointA(a, b, length, segments, flipped);
  const std::vector<qw::Vec2> outline = shapePointsFromRopePoints(rope, thickness_, flipped);
  const qw::Color4B colour =
      qw::Color4B{static_cast<uint8_t>(std::lround(std::clamp(color_.r, 0.0f, 1.0f) * 255.0f)),
                  static_cast<uint8_t>(std::lround(std::clamp(color_.g, 0.0f, 1.0f) * 255.0f)),
                  static_cast<uint8_t>(std::lround(std::clamp(color_.b, 0.0f, 1.0f) * 255.0f)),
                  static_cast<uint8_t>(
                      std::lround(std::clamp(std::isfinite(alpha_) ? alpha_ : 0.0f, 0.0f, 1.0f) * 255.0f))};
  std::vector<qw::Vertex> vertices;
  vertices.reserve(outline.size() * 3);
  const float rx = uvRepetitions_.x;
  float travelled = 0.0f;
  float vPrevious = flipped ? 1.0f : 0.0f;
  for (std::size_t i = 2; i + 1 < outline.size(); i += 2) {
    const qw::Vec2 o1 = outline[i - 2];
    const qw::Vec2 o2 = outline[i - 1];
    const qw::Vec2 p1 = outline[i];
    const qw::Vec2 p2 = outline[i + 1];
    travelled += (p1 - o1).length();
    // v grows with the distance drawn: 50 travelled of a length of 200 with four repetitions gives
    // 1. A flipped strip starts at the other end of the rope, so its v runs down from 1 instead.
    float v = length > 0.0f ? travelled / length * uvRepetitions_.y : 0.0f;
    if (flipped) v = 1.0f - v;
    vertices.push_back({o1, {rx, vPrevious}, colour});
    vertices.push_back({p1, {rx, v}, colour});
    vertices.push_back({p2, {0.0f, v}, colour});
    vertices.push_back({p2, {0.0f, v}, colour});
    vertices.push_back({o1, {rx, vPrevious}, colour});
    vertices.push_back({o2, {0.0f, vPrevious}, colour});
    vPrevious = v;
  }
  drawNode->setTriangles(std::move(vertices));
}

qw::Vec2 LHRopeJointNode::halfEndInRopeSpace(const qw::Node* end) const {
  return convertToNodeSpace(end->getParent() ? end->getParent()->convertToWorldSpace(end->getPosition())
                                             : end->getPosition());
}

void LHRopeJointNode::visit(qw::Renderer& renderer, const qw::AffineTransform& parentToWorld) {
  if (!isVisible() || !getNodeA() || !getNodeB()) return;
  if (drawNode_) drawRopeShape(drawNode_, getAnchorA(), getAnchorB(), length_, segments_);
  if (cut_ && removeAfterCut_ && halfADrawNode_ && halfBDrawNode_) {
    const std::uint64_t now = LHUtils::LHMillisecondNow();
    // The clock starts at the first visit after the cut, not at the cut, so the fade opens at full
    // alpha.
    if (!fadeStart_) fadeStart_ = now;
    const double delay = static_cast<double>(fadeOutDelay_) * 1000.0;
    // With a delay of 2 s, 500 ms gives t = 0.25 and an alpha of 0.8 becomes 0.6; a delay of zero
    // or less ends the fade at once.
    const double t = delay > 0.0 ? static_cast<double>(now - *fadeStart_) / delay : 1.0;
    const float a = color_.a;
    alpha_ = static_cast<float>(a - a * t);
    if (t >= 1.0) {
      // Not from inside the parent's walk over its children: right after it.
      setVisible(false);
      shouldRemoveJoint();
      if (isRunning()) {
        scheduleOnce([this](float) { removeFromParentAndCleanup(true); }, 0.0f, "LHRopeJointNode.remove");
      } else {
        // Holds the rope until this block ends, since leaving the parent could otherwise destroy
        // it in the middle of its own method.
        qw::RefPtr<qw::Node> keep(this);
        removeFromParentAndCleanup(true);
      }
      return;
    }
  }
  if (halfANode_)
    drawRopeShape(halfADrawNode_, getAnchorA(), halfEndInRopeSpace(halfANode_), halfALength_, segments_);
  if (halfBNode_)
    drawRopeShape(halfBDrawNode_, halfEndInRopeSpace(halfBNode_), getAnchorB(), halfBLength_, segments_);
  qw::Node::visit(renderer, parentToWorld);
}

// The body is bound and put into node A's world before syncFromNode() brings it to the node's
// position d. The tree owns the returned node; the caller's RefPtr keeps the body.
qw::Node* LHRopeJointNode::makeHalfEnd(qw::Vec2 d, qw::RefPtr<qw::PhysicsBody>& body) {
  qw::Node* end = qw::Node::create();
  end->setPosition(d);
  addChild(end);
  body = qw::PhysicsBody::createCircle(kHalfEndRadius);
  body->bindNode(end);
  if (qw::PhysicsWorld* world = bodyOf(getNodeA())->getWorld()) world->addBody(body.get());
  body->syncFromNode();
  return end;
}

void LHRopeJointNode::cutWithLineFromPointA(qw::Vec2 a, qw::Vec2 b) {
  if (cut_ || !getJoint() || !getNodeA() || !getNodeB()) return;
  qw::PhysicsBody* bodyA = bodyOf(getNodeA());
  qw::PhysicsBody* bodyB = bodyOf(getNodeB());
  if (!bodyA || !bodyB || !bodyA->getWorld()) return;
  const qw::Vec2 from = convertToNodeSpace(a);
  const qw::Vec2 to = convertToNodeSpace(b);
  qw::Vec2 anchorA = getAnchorA();
  qw::Vec2 anchorB = getAnchorB();
  bool flipped = false;
  // The same curve as visit() draws, recomputed from the current anchors, so the cut falls where
  // the rope is seen. anchorA and anchorB may come back swapped; the bodies and local anchors do
  // not.
  const std::vector<qw::Vec2> rope = ropePointsFromPointA(anchorA, anchorB, length_, segments_, flipped);
  float travelled = 0.0f;
  for (std::size_t i = 1; i < rope.size(); ++i) {
    qw::RefPtr<LHValue> crossing = LHUtils::LHLinesIntersection(rope[i - 1], rope[i], from, to);
    if (!crossing) {
      travelled += (rope[i] - rope[i - 1]).length();
      continue;
    }
    const qw::Vec2 d = crossing->getPoint();
    travelled += (d - rope[i - 1]).length();
    // The drawn line can be longer than length_ when the rope is taut; clamped, neither half gets
    // a negative length.
    travelled = std::clamp(travelled, 0.0f, length_);

    removeJoint();
    if (drawNode_) {
      drawNode_->removeFromParentAndCleanup(true);
      drawNode_ = nullptr;
      halfADrawNode_ = makeDrawNode();
      halfBDrawNode_ = makeDrawNode();
    }
    cut_ = true;
    // travelled counts from the first point of the curve. With length 200 and a crossing at 50,
    // half A gets 50 and half B 150; flipped, the curve starts at node B and the two change over.
    halfALength_ = flipped ? length_ - travelled : travelled;
    halfBLength_ = flipped ? travelled : length_ - travelled;
    qw::PhysicsWorld* world = bodyA->getWorld();

    halfANode_ = makeHalfEnd(d, halfABody_);
    halfAJoint_ =
        qw::PhysicsJoint::createLimit(bodyA, halfABody_.get(), getLocalAnchorA(), {}, 0.0f, halfALength_);
    if (halfAJoint_) world->addJoint(halfAJoint_.get());

    halfBNode_ = makeHalfEnd(d, halfBBody_);
    halfBJoint_ =
        qw::PhysicsJoint::createLimit(halfBBody_.get(), bodyB, {}, getLocalAnchorB(), 0.0f, halfBLength_);
    if (halfBJoint_) world->addJoint(halfBJoint_.get());

    // Told last, so the hook sees isCut(), both ends and both joints in place. The return keeps a
    // second crossing of the same swipe from cutting again.
    if (LHScene* scene = LHScene::findScene(this)) scene->didCutRopeJoint(this);
    return;
  }
}

void LHRopeJointNode::shouldRemoveJoint() {
  // Can run more than once: visit() calls it at the end of a fade and the destructor calls it
  // again, when the reset pointers are skipped.
  if (halfAJoint_) halfAJoint_->removeFromWorld();
  if (halfBJoint_) halfBJoint_->removeFromWorld();
  halfAJoint_.reset();
  halfBJoint_.reset();
  removeJoint();
}
