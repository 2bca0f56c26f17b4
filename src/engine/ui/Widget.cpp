/*
 * Gives a node a touch listener and turns its touches into a pressed look and callbacks. Each
 * touch phase updates the state, offers the touch to the ancestor widgets and then reports to the
 * widget's own callbacks; an ancestor may take the touch over in the middle step. Key presses skip
 * the ancestors but end in the same dispatch. Most handlers hold a reference to the widget while
 * they run, because a callback may remove it.
 */
#include "engine/ui/Widget.h"

#include "engine/EventDispatcher.h"
#include "engine/Renderer.h"
#include "engine/SetIfChanged.h"

namespace qw::ui {

bool Widget::init() {
  if (!Node::init()) return false;
  setAnchorPoint({0.5f, 0.5f});
  setCascadeColorEnabled(true);
  setCascadeOpacityEnabled(true);
  return true;
}

Widget::~Widget() {
  // The listener's lambdas hold a raw pointer to this widget, so it must not outlive the widget in
  // the dispatcher.
  if (listener_) eventDispatcher_->removeEventListener(listener_.get());
}

void Widget::setTouchEnabled(bool enabled) {
  if (!setIfChanged(touchEnabled_, enabled)) return;
  if (enabled) {
    listener_ = EventListenerTouchOneByOne::create();
    // Applies a setting that may have been made while no listener existed.
    listener_->setSwallowTouches(swallow_);
    // The lambdas call virtual methods, so a subclass's override handles the touch.
    listener_->onTouchBegan = [this](Touch* t) { return onTouchBegan(t); };
    listener_->onTouchMoved = [this](Touch* t) { onTouchMoved(t); };
    listener_->onTouchEnded = [this](Touch* t) { onTouchEnded(t); };
    listener_->onTouchCancelled = [this](Touch* t) { onTouchCancelled(t); };
    eventDispatcher_->addEventListenerWithSceneGraphPriority(listener_.get(), this);
  } else if (listener_) {
    eventDispatcher_->removeEventListener(listener_.get());
    listener_.reset();
  }
}

void Widget::setEnabled(bool enabled) {
  if (!setIfChanged(enabled_, enabled)) return;
  // Written directly instead of through setHighlighted, so the look is refreshed once, and also
  // when the widget was not highlighted.
  highlighted_ = false;
  updatePressLook();
}

void Widget::setHighlighted(bool highlighted) {
  if (setIfChanged(highlighted_, highlighted)) updatePressLook();
}

void Widget::updatePressLook() {
  // Disabled wins over highlighted.
  if (!enabled_) {
    onPressStateChangedToDisabled();
  } else if (highlighted_) {
    onPressStateChangedToPressed();
  } else {
    onPressStateChangedToNormal();
  }
}

void Widget::setSwallowTouches(bool swallow) {
  swallow_ = swallow;
  if (listener_) listener_->setSwallowTouches(swallow);
}

bool Widget::isSwallowTouches() const { return swallow_; }

bool Widget::hitTest(const Vec2& worldPoint) const {
  Vec2 local = convertToNodeSpace(worldPoint);
  const Size& size = getContentSize();
  return local.x >= 0.0f && local.y >= 0.0f && local.x <= size.width && local.y <= size.height;
}

bool Widget::isClippingParentContainsPoint(const Vec2& worldPoint) const {
  for (Node* p = getParent(); p; p = p->getParent()) {
    auto* widget = dynamic_cast<Widget*>(p);
    // Stops a touch on the part of a button that has been scrolled out of its view's window. Every
    // clipping ancestor must contain the point, not just the nearest.
    if (widget && widget->isClippingEnabled() && !widget->hitTest(worldPoint)) return false;
  }
  return true;
}

bool Widget::isReachable() const {
  // The enabled flag is checked on this widget alone, while visibility is required of all
  // ancestors.
  if (!enabled_ || !isVisible()) return false;
  for (Node* p = getParent(); p; p = p->getParent()) {
    if (!p->isVisible()) return false;
  }
  return true;
}

Widget* Widget::getWidgetParent() const {
  for (Node* p = getParent(); p; p = p->getParent()) {
    if (auto* widget = dynamic_cast<Widget*>(p)) return widget;
  }
  return nullptr;
}

void Widget::propagateTouchEvent(TouchEventType type, Touch* touch) {
  // Checked only at the widget that was touched; ancestors relaying the event do not consult their
  // own flag.
  if (!propagateTouches_) return;
  if (Widget* parent = getWidgetParent()) parent->interceptTouchEvent(type, this, touch);
}

void Widget::interceptTouchEvent(TouchEventType type, Widget* sender, Touch* touch) {
  // The base only relays, keeping the original sender, so plain containers between a button and a
  // scroll view pass the touch along. An override that does not relay ends the chain there.
  if (Widget* parent = getWidgetParent()) parent->interceptTouchEvent(type, sender, touch);
}

void Widget::cancelTouchFromAncestor() {
  // Reports nothing yet: the flag silences further Moved events and turns the release into
  // Canceled.
  takenOver_ = true;
  setHighlighted(false);
}

bool Widget::pressFromKey(bool down) {
  // The up needs only its earlier down, not a reachable widget, so a key held while the widget
  // gets hidden or disabled still gets its release.
  if (!down && !keyDown_) return false;
  if (down && (!touchEnabled_ || !isRunning() || !isReachable())) return false;
  RefPtr<Widget> self(this);
  keyDown_ = down;
  setHighlighted(down);
  dispatchTouchEvent(down ? TouchEventType::Began : TouchEventType::Ended);
  return true;
}

void Widget::dispatchTouchEvent(TouchEventType type) {
  // The callback may remove this widget from the tree; keep it alive meanwhile.
  RefPtr<Widget> self(this);
  if (touchCallback_) touchCallback_(this, type);
  // Clicks come after the touch callback and only for Ended, so a cancelled touch never clicks.
  if (type == TouchEventType::Ended && clickCallback_) clickCallback_(this);
}

bool Widget::onTouchBegan(Touch* touch) {
  Vec2 location = touch->getLocation();
  // Returning false declines the touch, leaving it for other listeners.
  if (!isReachable() || !hitTest(location) || !isClippingParentContainsPoint(location)) return false;
  touchBeganPosition_ = location;
  touchMovePosition_ = location;
  takenOver_ = false;
  RefPtr<Widget> self(this);
  setHighlighted(true);
  // Ancestors hear of the press before the widget's own callback, so an enclosing scroll view has
  // already stopped its glide when that callback runs.
  propagateTouchEvent(TouchEventType::Began, touch);
  dispatchTouchEvent(TouchEventType::Began);
  return true;
}

void Widget::onTouchMoved(Touch* touch) {
  touchMovePosition_ = touch->getLocation();
  RefPtr<Widget> self(this);
  if (!takenOver_) setHighlighted(hitTest(touchMovePosition_));
  propagateTouchEvent(TouchEventType::Moved, touch);
  // Tested again because an ancestor may have taken the touch over during the propagation above;
  // that same move is then no longer reported.
  if (!takenOver_) dispatchTouchEvent(TouchEventType::Moved);
}

void Widget::onTouchEnded(Touch* touch) {
  touchEndPosition_ = touch->getLocation();
  RefPtr<Widget> self(this);
  propagateTouchEvent(TouchEventType::Ended, touch);
  // Read after propagation, so a late take-over still counts, and before the highlight is cleared
  // below. The state is reset before dispatch, so callbacks see a released widget.
  bool pressed = highlighted_ && !takenOver_;
  setHighlighted(false);
  takenOver_ = false;
  dispatchTouchEvent(pressed ? TouchEventType::Ended : TouchEventType::Canceled);
}

void Widget::onTouchCancelled(Touch* touch) {
  touchEndPosition_ = touch->getLocation();
  RefPtr<Widget> self(this);
  propagateTouchEvent(TouchEventType::Canceled, touch);
  setHighlighted(false);
  takenOver_ = false;
  dispatchTouchEvent(TouchEventType::Canceled);
}

void Widget::visit(Renderer& renderer, const AffineTransform& parentToWorld) {
  if (!clipping_) {
    Node::visit(renderer, parentToWorld);
    return;
  }
  // Checked before pushing, so a hidden widget sets up no clip.
  if (!isVisible()) return;
  AffineTransform nodeToWorld = parentToWorld * getNodeToParentTransform();
  const Size& size = getContentSize();
  renderer.pushClip(nodeToWorld, Rect{0.0f, 0.0f, size.width, size.height});
  // Gets the parent's transform, not nodeToWorld, just as in the unclipped path; only the clip
  // rectangle needs the widget's own transform applied here.
  Node::visit(renderer, parentToWorld);
  renderer.popClip();
}

}  // namespace qw::ui
