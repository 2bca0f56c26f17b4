/*
 * Builds the shown part of a sprite as triangles in a unit square, then maps them onto the
 * sprite's quad and texture. A setter that changes the shape only marks the triangles stale;
 * getUnitTriangles rebuilds them when next asked, and draw goes through it, so several changes
 * between two frames cost one rebuild. Quad, texture rect and colours stay out of the stored shape
 * and are read from the sprite at each draw.
 */
#include "engine/ProgressTimer.h"

#include <algorithm>
#include <cmath>

#include "engine/Director.h"
#include "engine/Renderer.h"
#include "engine/SetIfChanged.h"

namespace qw {

namespace {

constexpr float kTwoPi = 6.28318530717958647692f;

// Clockwise angle from twelve o'clock of `v`, in [0, 2π).
float clockAngle(Vec2 v) {
  // Passing x before y measures from the upward axis, clockwise: (1, 0) gives π/2, three o'clock.
  // (-1, 0) gives -π/2, which the next line turns into 3π/2.
  float a = std::atan2(v.x, v.y);
  return a < 0.0f ? a + kTwoPi : a;
}

// Where the ray from `m` in direction `d` leaves the unit square.
Vec2 exitPoint(Vec2 m, Vec2 d) {
  // Each axis the ray moves along gives the distance to one side, and the smallest is the way out:
  // from (0.5, 0.5) towards (1, 0), t is 0.5 and the exit (1, 0.5). The thresholds keep near-zero
  // components out of the divisions.
  float t = 1e9f;
  if (d.x > 1e-7f) t = std::min(t, (1.0f - m.x) / d.x);
  if (d.x < -1e-7f) t = std::min(t, -m.x / d.x);
  if (d.y > 1e-7f) t = std::min(t, (1.0f - m.y) / d.y);
  if (d.y < -1e-7f) t = std::min(t, -m.y / d.y);
  return m + d * t;
}

// Appends a fan about `m`. Its rim runs from the point above `m`, through the corners already
// swept, to where the sweep's ray leaves the square. A quarter about the centre passes only (1,
// 1), at π/4, and ends at (1, 0.5): three rim points, two triangles.
void radialTriangles(Vec2 m, float fraction, std::vector<Vec2>& out) {
  float sweep = fraction * kTwoPi;
  Vec2 top{m.x, 1.0f};
  // The corners in clockwise order from twelve o'clock, with their angles.
  struct Corner {
    Vec2 point;
    float angle;
  };
  Corner corners[4] = {
      {{1.0f, 1.0f}, 0.0f}, {{1.0f, 0.0f}, 0.0f}, {{0.0f, 0.0f}, 0.0f}, {{0.0f, 1.0f}, 0.0f}};
  for (Corner& c : corners) c.angle = clockAngle(c.point - m);
  // The top-left corner's angle is close to 2π, never 0, unless the midpoint sits on it.
  std::sort(std::begin(corners), std::end(corners),
            [](const Corner& a, const Corner& b) { return a.angle < b.angle; });
  std::vector<Vec2> rim{top};
  for (const Corner& c : corners) {
    // A corner straight above the midpoint has angle 0 and equals `top`; adding it would make an
    // empty triangle.
    if (c.angle > 0.0f && c.angle < sweep) rim.push_back(c.point);
  }
  rim.push_back(exitPoint(m, Vec2{std::sin(sweep), std::cos(sweep)}));
  for (size_t i = 0; i + 1 < rim.size(); ++i) {
    out.push_back(m);
    out.push_back(rim[i]);
    out.push_back(rim[i + 1]);
  }
}

}  // namespace

ProgressTimer* ProgressTimer::create(Sprite* sprite) { return createAutoreleased<ProgressTimer>(sprite); }

bool ProgressTimer::init(Sprite* sprite) {
  if (!Node::init()) return false;
  setAnchorPoint({0.5f, 0.5f});
  setSprite(sprite);
  return true;
}

void ProgressTimer::setSprite(Sprite* sprite) {
  if (sprite_.get() == sprite) return;
  sprite_ = sprite;
  // The size is taken over only when the sprite is exchanged. Null is allowed: the size becomes
  // empty and draw does nothing.
  setContentSize(sprite ? sprite->getContentSize() : Size{});
  dirty_ = true;
}

void ProgressTimer::setType(Type type) {
  if (setIfChanged(type_, type)) dirty_ = true;
}

void ProgressTimer::setPercentage(float percentage) {
  // Clamped before the comparison, so 120 after 100 is no change and causes no rebuild.
  percentage = std::clamp(percentage, 0.0f, 100.0f);
  if (setIfChanged(percentage_, percentage)) dirty_ = true;
}

void ProgressTimer::setMidpoint(const Vec2& midpoint) {
  Vec2 m{std::clamp(midpoint.x, 0.0f, 1.0f), std::clamp(midpoint.y, 0.0f, 1.0f)};
  if (setIfChanged(midpoint_, m)) dirty_ = true;
}

void ProgressTimer::setBarChangeRate(const Vec2& rate) {
  Vec2 r{std::clamp(rate.x, 0.0f, 1.0f), std::clamp(rate.y, 0.0f, 1.0f)};
  if (setIfChanged(barChangeRate_, r)) dirty_ = true;
}

void ProgressTimer::setReverseDirection(bool reverse) {
  if (setIfChanged(reverse_, reverse)) dirty_ = true;
}

const std::vector<Vec2>& ProgressTimer::getUnitTriangles() {
  if (dirty_) rebuild();
  return unit_;
}

void ProgressTimer::rebuild() {
  dirty_ = false;
  unit_.clear();
  float fraction = percentage_ / 100.0f;
  if (fraction <= 0.0f) return;
  if (type_ == Type::Bar) {
    // An axis with rate 0 keeps its full length; with rate 1 it follows the fraction. At 40
    // percent, rate (1, 0) and midpoint (0.5, 0.5), the share is (0.4, 1) and the bar runs from
    // (0.3, 0) to (0.7, 1).
    Vec2 share{(1.0f - barChangeRate_.x) + fraction * barChangeRate_.x,
               (1.0f - barChangeRate_.y) + fraction * barChangeRate_.y};
    Vec2 lo{midpoint_.x * (1.0f - share.x), midpoint_.y * (1.0f - share.y)};
    Vec2 hi{lo.x + share.x, lo.y + share.y};
    unit_ = {lo, {hi.x, lo.y}, hi, lo, hi, {lo.x, hi.y}};
    return;
  }
  if (fraction >= 1.0f) {
    unit_ = {{0, 0}, {1, 0}, {1, 1}, {0, 0}, {1, 1}, {0, 1}};
    return;
  }
  // Counter-clockwise is the clockwise sweep of the mirror image.
  Vec2 m = reverse_ ? Vec2{1.0f - midpoint_.x, midpoint_.y} : midpoint_;
  radialTriangles(m, fraction, unit_);
  // Mirroring the points back puts the fan's centre where it belongs: a midpoint x of 0.25 went in
  // as 0.75 and comes out as 0.25.
  if (reverse_) {
    for (Vec2& p : unit_) p.x = 1.0f - p.x;
  }
}

void ProgressTimer::draw(Renderer& renderer, const AffineTransform& nodeToWorld) {
  if (!sprite_ || !sprite_->getTexture()) return;
  const std::vector<Vec2>& unit = getUnitTriangles();
  if (unit.empty()) return;
  Texture* texture = sprite_->getTexture();
  Rect quad = sprite_->getQuadRect();
  float s = Director::getInstance().getContentScaleFactor();
  // Scales the texture rect to pixels, the unit of the texture size it is divided by below.
  Rect tex{sprite_->getTextureRect().origin * s, sprite_->getTextureRect().size * s};
  auto tw = static_cast<float>(texture->getPixelsWide());
  auto th = static_cast<float>(texture->getPixelsHigh());
  // The rect keeps the upright picture's size, so a rotated frame of 30 by 50 covers 50 across and
  // 30 down on the sheet.
  bool rotated = sprite_->isTextureRectRotated();

  const Color3B& own = getDisplayedColor();
  const Color3B& sc = sprite_->getDisplayedColor();
  // The product of two channels is taken as int and scaled back by 255, so 255 leaves the other
  // value unchanged and 200 with 100 gives 78.
  Color4B color{static_cast<uint8_t>(own.r * sc.r / 255), static_cast<uint8_t>(own.g * sc.g / 255),
                static_cast<uint8_t>(own.b * sc.b / 255),
                static_cast<uint8_t>(getDisplayedOpacity() * sprite_->getDisplayedOpacity() / 255)};
  // A member, so that its memory is reused from draw to draw.
  vertices_.clear();
  for (const Vec2& p : unit) {
    Vec2 position{quad.origin.x + p.x * quad.size.width, quad.origin.y + p.y * quad.size.height};
    // Sheet pixels, y down. A rotated frame keeps the picture's left edge along the sheet's top.
    Vec2 sheet =
        rotated ? Vec2{tex.origin.x + p.y * tex.size.height, tex.origin.y + p.x * tex.size.width}
                : Vec2{tex.origin.x + p.x * tex.size.width, tex.origin.y + (1.0f - p.y) * tex.size.height};
    vertices_.push_back({position, {sheet.x / tw, sheet.y / th}, color});
  }
  renderer.drawTriangles(nodeToWorld, texture, vertices_.data(), vertices_.size(), {255, 255, 255, 255},
                         sprite_->getBlendMode());
}

}  // namespace qw
