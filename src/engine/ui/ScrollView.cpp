/*
 * Moves one inner container behind a clipped view by finger, wheel, timed scroll or direct jump.
 * Touches arrive on the view itself or, through interceptTouchEvent, from a widget inside it, and
 * both paths share the press, move and release handlers. A move shifts the container and records a
 * sample; the release turns recent samples into a glide, or springs back if the container lies
 * outside its bounds. Glides, spring-backs and scrollTo calls share one set of auto-scroll fields
 * that update advances, so starting one replaces whichever was running.
 */
#include "engine/ui/ScrollView.h"

#include <algorithm>
#include <cmath>

#include "engine/Director.h"
#include "engine/EventDispatcher.h"

namespace qw::ui {

namespace {
constexpr float kInertiaMovementFactor = 0.7f;  // share of a second of flick speed travelled afterwards
constexpr float kMinInertiaSpeed = 30.0f;       // points per second; slower releases just stop
constexpr double kVelocityWindowSeconds = 0.1;  // moves older than this at release are ignored

// Maps 0 to 0 and 1 to 1, covering most of the way early: at t = 0.5, u is -0.5 and the result is
// 1 - 0.03125, about 0.97.
float easeOutQuint(float t) {
  float u = t - 1.0f;
  return u * u * u * u * u + 1.0f;
}
}  // namespace

ScrollView* ScrollView::create() { return createAutoreleased<ScrollView>(); }

bool ScrollView::init() {
  if (!Layout::init()) return false;
  inner_ = Layout::create();
  // The Node version is called by name because inner_ is already set: this class's own addChild
  // would try to put the container into itself.
  Node::addChild(inner_, 1);
  setClippingEnabled(true);
  setTouchEnabled(true);
  wheel_ = EventListenerMouse::create();
  wheel_->onMouseScroll = [this](float scrollX, float scrollY, Vec2 location) {
    if (!isReachable() || !hitTest(location) || direction_ == Direction::None) return;
    stopAutoScroll();
    // One notch with scrollY = 1 gives delta.y = -40: the container moves down and content nearer
    // the top comes into view.
    Vec2 delta{-scrollX * kWheelStep, -scrollY * kWheelStep};
    if (direction_ == Direction::Horizontal) delta = {scrollY * kWheelStep, 0.0f};
    // Clamped even when bounce is on, because no release follows a wheel step to spring the
    // container back.
    setInnerContainerPosition(clampToBounds(getInnerContainerPosition() + allowedAxes(delta)));
    dispatchEvent(EventType::Scrolling);
  };
  eventDispatcher_->addEventListenerWithSceneGraphPriority(wheel_.get(), this);
  return true;
}

void ScrollView::onEnter() {
  Layout::onEnter();
  scheduleUpdate();
}

// --- children go to the inner container -----------------------------------------------

void ScrollView::addChild(Node* child, int localZOrder) {
  if (!inner_) {
    Node::addChild(child, localZOrder);
    return;
  }
  inner_->addChild(child, localZOrder);
}

void ScrollView::removeChild(Node* child, bool cleanup) {
  if (inner_ && child && child->getParent() == inner_) {
    inner_->removeChild(child, cleanup);
    return;
  }
  Node::removeChild(child, cleanup);
}

void ScrollView::removeAllChildrenWithCleanup(bool cleanup) {
  // The container itself stays, since the geometry methods dereference inner_ without a check.
  if (inner_) inner_->removeAllChildrenWithCleanup(cleanup);
}

// --- geometry ------------------------------------------------------------------------------

void ScrollView::setInnerContainerSize(const Size& size) {
  const Size& view = getContentSize();
  // Computed before the container is resized, because onContentSizeChanged passes in a reference
  // to the container's own size. In a 200 x 300 view, a request for 100 x 1000 becomes 200 x 1000
  // and the position becomes (0, -700).
  Size fitted{std::max(size.width, view.width), std::max(size.height, view.height)};
  inner_->setContentSize(fitted);
  // Keep the top-left corner in view, as a list reads from the top.
  setInnerContainerPosition({0.0f, view.height - fitted.height});
}

const Size& ScrollView::getInnerContainerSize() const { return inner_->getContentSize(); }

// Neither clamps nor sends an event; both are left to the callers.
void ScrollView::setInnerContainerPosition(const Vec2& position) { inner_->setPosition(position); }

const Vec2& ScrollView::getInnerContainerPosition() const { return inner_->getPosition(); }

void ScrollView::onContentSizeChanged() {
  Layout::onContentSizeChanged();
  if (!inner_) return;
  const Size& view = getContentSize();
  const Size& innerSize = inner_->getContentSize();
  // Only a view that has outgrown the container on some axis refits it, which also returns the
  // position to the top left. Otherwise the scroll position is left alone.
  if (innerSize.width < view.width || innerSize.height < view.height) setInnerContainerSize(innerSize);
}

Vec2 ScrollView::minPosition() const {
  const Size& view = getContentSize();
  const Size& innerSize = inner_->getContentSize();
  // A 300-point view on a 1000-point container gives -700: at y = -700 the top shows, at y = 0 the
  // bottom. Capping at 0 keeps the lower bound from passing the upper one, which std::clamp
  // requires.
  return {std::min(0.0f, view.width - innerSize.width), std::min(0.0f, view.height - innerSize.height)};
}

Vec2 ScrollView::clampToBounds(const Vec2& position) const {
  Vec2 lo = minPosition();
  return {std::clamp(position.x, lo.x, 0.0f), std::clamp(position.y, lo.y, 0.0f)};
}

Vec2 ScrollView::allowedAxes(const Vec2& delta) const {
  switch (direction_) {
    case Direction::None:
      return {};
    case Direction::Vertical:
      return {0.0f, delta.y};
    case Direction::Horizontal:
      return {delta.x, 0.0f};
    case Direction::Both:
      return delta;
  }
  return {};
}

// --- timed scrolls -------------------------------------------------------------------------

void ScrollView::startAutoScroll(const Vec2& delta, float seconds, bool attenuated) {
  // Start and delta are fixed here, so update can compute each position from them instead of
  // adding up small steps. A scroll already running is replaced without an AutoscrollEnded.
  autoStart_ = getInnerContainerPosition();
  autoDelta_ = delta;
  autoSeconds_ = std::max(0.0f, seconds);
  autoElapsed_ = 0.0;
  autoAttenuated_ = attenuated;
  autoScrolling_ = true;
  // A zero or negative duration finishes inside this call, so both events reach the listener
  // before it returns.
  if (autoSeconds_ <= 0.0) update(0.0f);
}

// Leaves the container where it is and sends no AutoscrollEnded.
void ScrollView::stopAutoScroll() { autoScrolling_ = false; }

void ScrollView::update(float dt) {
  if (!autoScrolling_) return;
  autoElapsed_ += dt;
  // The tolerance keeps float steps from costing a frame at the end.
  double t = autoSeconds_ <= 0.0 ? 1.0 : std::min(1.0, autoElapsed_ / autoSeconds_ + 1e-9);
  // Snapping to exactly 1 makes the last step land on start plus delta. Halfway values follow the
  // easing: a quarter of the way through a -100 scroll the container has moved -25 without easing
  // and about -76 with it.
  if (t >= 1.0 - 1e-6) t = 1.0;
  auto progress = static_cast<float>(t);
  if (autoAttenuated_) progress = easeOutQuint(progress);
  setInnerContainerPosition(autoStart_ + autoDelta_ * progress);
  dispatchEvent(EventType::Scrolling);
  if (t >= 1.0) {
    // Cleared before the hook and the callback run, so that either may start another scroll
    // without it being switched off here.
    autoScrolling_ = false;
    // Holds the view through the two calls below, which may release the last outside reference to
    // it.
    RefPtr<Ref> self(this);
    onAutoScrollFinished();
    dispatchEvent(EventType::AutoscrollEnded);
  }
}

void ScrollView::scrollToBottom(float seconds, bool attenuated) {
  Vec2 p = getInnerContainerPosition();
  // The bottom shows at y = 0, so the distance is simply the negated position; x is not touched.
  startAutoScroll({0.0f, -p.y}, seconds, attenuated);
}

void ScrollView::scrollToTop(float seconds, bool attenuated) {
  Vec2 p = getInnerContainerPosition();
  startAutoScroll({0.0f, minPosition().y - p.y}, seconds, attenuated);
}

void ScrollView::scrollToLeft(float seconds, bool attenuated) {
  Vec2 p = getInnerContainerPosition();
  startAutoScroll({-p.x, 0.0f}, seconds, attenuated);
}

void ScrollView::scrollToRight(float seconds, bool attenuated) {
  Vec2 p = getInnerContainerPosition();
  startAutoScroll({minPosition().x - p.x, 0.0f}, seconds, attenuated);
}

void ScrollView::scrollToPercentVertical(float percent, float seconds, bool attenuated) {
  float lo = minPosition().y;
  // Percent runs downwards from the top: with lo = -700, 25 gives -700 + 175 = -525.
  float target = lo - lo * std::clamp(percent, 0.0f, 100.0f) / 100.0f;
  startAutoScroll({0.0f, target - getInnerContainerPosition().y}, seconds, attenuated);
}

void ScrollView::scrollToPercentHorizontal(float percent, float seconds, bool attenuated) {
  float lo = minPosition().x;
  // Here 0 percent is position 0, so no offset is needed: with lo = -400, 25 gives -100.
  float target = lo * std::clamp(percent, 0.0f, 100.0f) / 100.0f;
  startAutoScroll({target - getInnerContainerPosition().x, 0.0f}, seconds, attenuated);
}

void ScrollView::jumpToBottom() {
  // A timed scroll left running would overwrite the jump on its next update. Jumps send no events.
  stopAutoScroll();
  setInnerContainerPosition({getInnerContainerPosition().x, 0.0f});
}

void ScrollView::jumpToTop() {
  stopAutoScroll();
  setInnerContainerPosition({getInnerContainerPosition().x, minPosition().y});
}

void ScrollView::jumpToPercentVertical(float percent) {
  stopAutoScroll();
  float lo = minPosition().y;
  setInnerContainerPosition(
      {getInnerContainerPosition().x, lo - lo * std::clamp(percent, 0.0f, 100.0f) / 100.0f});
}

void ScrollView::jumpToPercentHorizontal(float percent) {
  stopAutoScroll();
  float lo = minPosition().x;
  setInnerContainerPosition({lo * std::clamp(percent, 0.0f, 100.0f) / 100.0f, getInnerContainerPosition().y});
}

float ScrollView::getScrolledPercentVertical() const {
  float lo = minPosition().y;
  // Content that fits has nothing to scroll and counts as fully read; this also avoids dividing by
  // zero. The horizontal counterpart reports 0 in that case.
  if (lo >= 0.0f) return 100.0f;
  // With lo = -700 and y = -525 this is 175 / 700, or 25. It is not clamped, so a container pulled
  // past an edge by bounce reads below 0 or above 100.
  return (getInnerContainerPosition().y - lo) / -lo * 100.0f;
}

float ScrollView::getScrolledPercentHorizontal() const {
  float lo = minPosition().x;
  if (lo >= 0.0f) return 0.0f;
  return getInnerContainerPosition().x / lo * 100.0f;
}

void ScrollView::dispatchEvent(EventType type) {
  if (eventCallback_) eventCallback_(this, type);
}

// --- dragging ------------------------------------------------------------------------------

bool ScrollView::onTouchBegan(Touch* touch) {
  if (!Widget::onTouchBegan(touch)) return false;
  // A touch on the view itself scrolls from its first move; the take-over distance applies only to
  // touches relayed by a widget inside.
  handlePressLogic(touch);
  return true;
}

void ScrollView::onTouchMoved(Touch* touch) {
  Widget::onTouchMoved(touch);
  handleMoveLogic(touch);
}

void ScrollView::onTouchEnded(Touch* touch) {
  Widget::onTouchEnded(touch);
  handleReleaseLogic(touch);
}

void ScrollView::onTouchCancelled(Touch* touch) {
  Widget::onTouchCancelled(touch);
  handleReleaseLogic(touch);
}

void ScrollView::interceptTouchEvent(TouchEventType type, Widget* sender, Touch* touch) {
  switch (type) {
    case TouchEventType::Began:
      interceptStart_ = touch->getLocation();
      takenOver_ = false;
      // Runs before any take-over, so merely touching a widget inside halts a glide.
      handlePressLogic(touch);
      break;
    case TouchEventType::Moved:
      if (!takenOver_ && touch->getLocation().distance(interceptStart_) > kTakeOverDistance) {
        takenOver_ = true;
        // The sender keeps relaying its moves after this, and those feed the branch below.
        sender->cancelTouchFromAncestor();
        // Catch up with the whole way travelled, so the map stays under the finger.
        moveBy(convertToNodeSpace(touch->getLocation()) - convertToNodeSpace(interceptStart_));
      } else if (takenOver_) {
        handleMoveLogic(touch);
      }
      break;
    case TouchEventType::Ended:
    case TouchEventType::Canceled:
      // Without a take-over the touch was a tap on the widget, so there is no drag to finish.
      if (takenOver_) handleReleaseLogic(touch);
      takenOver_ = false;
      break;
  }
}

void ScrollView::handlePressLogic(Touch* touch) {
  (void)touch;
  stopAutoScroll();
  dragging_ = false;
  // Samples from an earlier drag must not count towards the next flick.
  samples_.clear();
}

void ScrollView::handleMoveLogic(Touch* touch) {
  // Both points are converted before subtracting, so the delta is in the view's own units even if
  // the view is scaled or rotated.
  moveBy(convertToNodeSpace(touch->getLocation()) - convertToNodeSpace(touch->getPreviousLocation()));
}

void ScrollView::moveBy(const Vec2& localDelta) {
  Vec2 delta = allowedAxes(localDelta);
  if (delta.isZero()) return;
  dragging_ = true;
  // The sample keeps the finger's full movement, before any halving or clamping below, so the
  // flick speed reflects the finger and not the container.
  samples_.push_back({delta, Director::getInstance().getTotalTime()});
  if (samples_.size() > 16) samples_.erase(samples_.begin());
  Vec2 position = getInnerContainerPosition();
  Vec2 next = position + delta;
  if (bounce_) {
    // Past an edge the container follows the finger at half speed.
    Vec2 bounded = clampToBounds(next);
    // The whole step is halved as soon as it would end outside: from y = -5 a move of 20 would
    // reach 15, so the container goes to 5 instead.
    if (bounded.x != next.x) next.x = position.x + delta.x * 0.5f;
    if (bounded.y != next.y) next.y = position.y + delta.y * 0.5f;
  } else {
    next = clampToBounds(next);
  }
  setInnerContainerPosition(next);
  dispatchEvent(EventType::Scrolling);
}

Vec2 ScrollView::releaseVelocity() const {
  if (samples_.empty()) return {};
  double now = Director::getInstance().getTotalTime();
  Vec2 distance;
  double first = samples_.back().time;
  // Walks from the newest sample back to the first one outside the window. Three moves of 10
  // points, the oldest 0.06 s before release, give 30 / 0.06 = 500 points a second; a finger held
  // still for longer than the window gives zero.
  for (auto it = samples_.rbegin(); it != samples_.rend() && now - it->time <= kVelocityWindowSeconds; ++it) {
    distance += it->delta;
    first = it->time;
  }
  // Moves within one frame still span one frame interval.
  double span = std::max(now - first, Director::getInstance().getAnimationInterval());
  return distance / static_cast<float>(span);
}

void ScrollView::handleReleaseLogic(Touch* touch) {
  (void)touch;
  // Set only by a move along an allowed axis, so a plain tap starts neither a spring-back nor a
  // glide.
  if (!dragging_) return;
  dragging_ = false;
  Vec2 position = getInnerContainerPosition();
  Vec2 bounded = clampToBounds(position);
  // Returning to the bounds takes precedence over inertia, whatever the flick speed.
  if (bounded != position) {
    startAutoScroll(bounded - position, kBounceBackSeconds, true);
    return;
  }
  if (!inertia_) return;
  Vec2 velocity = releaseVelocity();
  float speed = velocity.length();
  if (speed < kMinInertiaSpeed) return;
  // At 500 points a second the glide covers 350 points in about 3.2 s. Clamping the target
  // shortens the distance near an edge but not the time.
  Vec2 target = clampToBounds(position + velocity * kInertiaMovementFactor);
  // A faster flick glides longer: about 1.8 s at 100 points a second, 3.8 s at 1000.
  float seconds = std::sqrt(std::sqrt(speed / 5.0f));
  startAutoScroll(target - position, seconds, true);
}

}  // namespace qw::ui
