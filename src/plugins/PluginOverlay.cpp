/*
 * Covers the running scene with a node that claims touches and draws a background with a close
 * box. A derived overlay attaches itself to the scene; entering installs the touch listener and
 * exiting removes it. The overlay can go in three ways: close() reports through onClosed(),
 * dismiss() reports nothing, and an exit that neither of them began reports through onLostScene().
 * The leaving_ flag is shared by all three, so at most one of these reports is made.
 */
#include "plugins/PluginOverlay.h"

#include <cmath>
#include <utility>

#include "engine/Director.h"
#include "engine/EventDispatcher.h"
#include "engine/Label.h"
#include "engine/Renderer.h"
#include "engine/Scene.h"
#include "engine/TextRenderer.h"
#include "engine/Touch.h"

namespace qw::plugin {

namespace {
constexpr int kTouchPriority = -(1 << 20);  // ahead of every listener of the game
constexpr float kCloseBoxMargin = 8.0f;     // points from the corner
constexpr float kCrossThickness = 4.0f;     // points
constexpr float kTextMargin = 12.0f;        // points kept free at each side of a text
const qw::Color4B kCloseBoxColor{70, 70, 84, 255};
const qw::Color4B kCrossColor{235, 235, 240, 255};

// Turns about the origin, so a shape must have its centre there before this is applied.
qw::AffineTransform rotation(float degrees) {
  const float radians = qw::degreesToRadians(degrees);
  const float cosine = std::cos(radians);
  const float sine = std::sin(radians);
  return {cosine, sine, -sine, cosine, 0.0f, 0.0f};
}
}  // namespace

bool PluginOverlay::init() {
  if (!Node::init()) return false;
  setContentSize(qw::Director::getInstance().getWinSize());
  setAnchorPoint(qw::Vec2{0.0f, 0.0f});
  setPosition(qw::Vec2{0.0f, 0.0f});
  return true;
}

bool PluginOverlay::attachToRunningScene() {
  qw::Scene* scene = qw::Director::getInstance().getRunningScene();
  if (!scene) return false;
  scene->addChild(this, kZOrder);
  return true;
}

// The origin is the box's lower-left corner. In a 480 by 320 overlay it is at 480 - 8 - 44 = 428
// and 320 - 8 - 44 = 268.
Rect PluginOverlay::getCloseBoxRect() const {
  const Size& size = getContentSize();
  return Rect{size.width - kCloseBoxMargin - kCloseBoxSize, size.height - kCloseBoxMargin - kCloseBoxSize,
              kCloseBoxSize, kCloseBoxSize};
}

void PluginOverlay::onEnter() {
  Node::onEnter();
  // Entering again with a listener still in place must not add a second one, or each touch would
  // be handled twice.
  if (listener_) return;
  listener_ = EventListenerTouchOneByOne::create();
  listener_->setSwallowTouches(true);
  // Every touch is claimed, so nothing under the overlay reacts to it.
  listener_->onTouchBegan = [this](Touch* touch) {
    closePressed_ = getCloseBoxRect().containsPoint(convertToNodeSpace(touch->getLocation()));
    return true;
  };
  listener_->onTouchEnded = [this](Touch* touch) {
    const bool inside = getCloseBoxRect().containsPoint(convertToNodeSpace(touch->getLocation()));
    // The flag is cleared before close(), since the overlay may not exist afterwards. A touch that
    // starts outside and slides into the box, or the reverse, closes nothing.
    const bool pressed = std::exchange(closePressed_, false);
    if (pressed && inside) close();  // may free the overlay: nothing after this
  };
  listener_->onTouchCancelled = [this](Touch*) { closePressed_ = false; };
  qw::Director::getInstance().getEventDispatcher()->addEventListenerWithFixedPriority(listener_.get(),
                                                                                      kTouchPriority);
}

void PluginOverlay::onExit() {
  removeListener();
  Node::onExit();
  // The flag is already set when close() or dismiss() caused this exit, so onLostScene() is kept
  // for a removal from outside.
  if (!leaving_) {
    leaving_ = true;
    onLostScene();
  }
}

void PluginOverlay::removeListener() {
  // Both leave() and onExit() come here, so the second call finds no listener and does nothing.
  if (!listener_) return;
  qw::Director::getInstance().getEventDispatcher()->removeEventListener(listener_.get());
  listener_.reset();
}

void PluginOverlay::close() {
  if (leaving_) return;
  // Set before leave(), so that an onExit() during the removal does not report a lost scene and a
  // nested close() returns at once. It is never cleared, so an overlay object serves for one
  // showing.
  leaving_ = true;
  RefPtr<PluginOverlay> keepAlive(this);  // the parent may hold the last reference
  leave();
  onClosed();
}

void PluginOverlay::dismiss() {
  if (leaving_) return;
  leaving_ = true;
  RefPtr<PluginOverlay> keepAlive(this);
  leave();
}

void PluginOverlay::leave() {
  removeListener();
  if (getParent()) removeFromParent();
}

void PluginOverlay::draw(qw::Renderer& renderer, const qw::AffineTransform& nodeToWorld) {
  renderer.drawColorRect(nodeToWorld, getContentSize(), backgroundColor_);
  const Rect box = getCloseBoxRect();
  const qw::AffineTransform boxToWorld =
      nodeToWorld * qw::AffineTransform::translation(box.origin.x, box.origin.y);
  renderer.drawColorRect(boxToWorld, box.size, kCloseBoxColor);
  // A cross: two bars turned by ±45° about the box centre.
  const float half = box.size.width * 0.5f;
  const float bar = box.size.width * 0.6f;
  for (float degrees : {45.0f, -45.0f}) {
    // Read from right to left: the bar is centred on the origin, turned, moved to the box centre,
    // then placed in the world. For the 44-point box the bar is 26.4 long and its centre lands at
    // (22, 22).
    qw::AffineTransform cross = boxToWorld * qw::AffineTransform::translation(half, half) *
                                rotation(degrees) *
                                qw::AffineTransform::translation(-bar * 0.5f, -kCrossThickness * 0.5f);
    renderer.drawColorRect(cross, Size{bar, kCrossThickness}, kCrossColor);
  }
}

qw::Label* PluginOverlay::addText(const std::string& text, float fontSize, const qw::Vec2& position) {
  // The platform knows no game font: the bundled one reads in any language.
  qw::Label* label = qw::Label::createWithSystemFont(text, qw::TextRenderer::fallbackFontPath(), fontSize);
  if (!label) return nullptr;
  label->setAnchorPoint(qw::Vec2{0.5f, 0.5f});
  label->setPosition(position);
  // Long ids shrink to fit the screen rather than run off its sides.
  const float room = getContentSize().width - 2.0f * kTextMargin;
  const float width = label->getContentSize().width;
  // Only shrinks, never enlarges. On a 480-point screen the room is 480 - 24 = 456, so a 600-point
  // text is scaled by 0.76.
  if (width > room && room > 0.0f) label->setScale(room / width);
  addChild(label);
  return label;
}

}  // namespace qw::plugin
