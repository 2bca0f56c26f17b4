/*
 * Draws a tick or a cross as vector shapes on a disc, pops it in with a sound and lets it remove
 * itself. show() builds the node, hands it to the parent and starts a sequence of 0.12 + 0.6 +
 * 0.15 = 0.87 s. The kind must be stored before drawShape() runs, since that picks the disc colour
 * and the strokes.
 */
#include "screens/JudgementMark.h"

#include "engine/Actions.h"
#include "screens/ScreenConventions.h"

namespace quizway {

namespace {
constexpr float kPopSeconds = 0.12f;
constexpr float kShrinkSeconds = 0.15f;
constexpr float kStroke = 5.0f;   // half the width of the shape's strokes
constexpr float kOutline = 3.0f;  // the dark edge around the strokes, for light statements
constexpr unsigned kDiscSegments = 40;
// Blue and orange stay apart for the common colour blindnesses; the shape
// carries the meaning anyway.
const qw::Color4F kTickDisc{0.10f, 0.45f, 0.85f, 0.92f};
const qw::Color4F kCrossDisc{0.90f, 0.45f, 0.05f, 0.92f};
const qw::Color4F kShape{1.0f, 1.0f, 1.0f, 1.0f};
const qw::Color4F kEdge{0.05f, 0.05f, 0.10f, 0.9f};

// Points are read in pairs, one segment to a pair, so a corner shared by two strokes has to be
// listed twice. An odd last point is ignored.
void strokes(qw::DrawNode& node, const qw::Vec2* points, int count, float radius, const qw::Color4F& colour) {
  for (int i = 0; i + 1 < count; i += 2) node.drawSegment(points[i], points[i + 1], radius, colour);
}
}  // namespace

JudgementMark* JudgementMark::show(qw::Node* parent, qw::Vec2 at, Kind kind) {
  if (!parent) return nullptr;
  if (qw::Node* old = parent->getChildByName(kName)) old->removeFromParent();
  auto* mark = new JudgementMark();
  mark->init();
  mark->autorelease();
  mark->kind_ = kind;
  mark->setName(kName);
  mark->drawShape();
  mark->setPosition(at);
  // Starts at nothing, so that the first ScaleTo is seen as growth.
  mark->setScale(0.0f);
  parent->addChild(mark, kZOrder);
  mark->runAction(
      qw::Sequence::create({qw::ScaleTo::create(kPopSeconds, 1.0f), qw::DelayTime::create(kShownSeconds),
                            qw::ScaleTo::create(kShrinkSeconds, 0.0f), qw::RemoveSelf::create()}));
  playEffect(kind == Kind::Tick ? kTickSound : kCrossSound);
  return mark;
}

void JudgementMark::drawShape() {
  const float r = kRadius;
  drawSolidCircle({0.0f, 0.0f}, r + kOutline, kDiscSegments, kEdge);
  drawSolidCircle({0.0f, 0.0f}, r, kDiscSegments, kind_ == Kind::Tick ? kTickDisc : kCrossDisc);
  if (kind_ == Kind::Tick) {
    const qw::Vec2 tick[] = {
        {-0.45f * r, 0.02f * r}, {-0.12f * r, -0.32f * r}, {-0.12f * r, -0.32f * r}, {0.48f * r, 0.36f * r}};
    // The edge goes first at 5 + 3 = 8 points of radius; the white at 5 then covers its middle and
    // leaves a 3 point rim.
    strokes(*this, tick, 4, kStroke + kOutline, kEdge);
    strokes(*this, tick, 4, kStroke, kShape);
  } else {
    const float d = 0.38f * r;
    const qw::Vec2 cross[] = {{-d, -d}, {d, d}, {-d, d}, {d, -d}};
    strokes(*this, cross, 4, kStroke + kOutline, kEdge);
    strokes(*this, cross, 4, kStroke, kShape);
  }
}

}  // namespace quizway
