#pragma once
// A window onto a larger inner container that the finger (or the wheel)
// drags.
//
// [X] vertical, horizontal or both; children added to the view go into the
//     inner container, whose bottom-left corner moves between
//     (view size - inner size) and (0, 0)
// [X] bounce: dragging past an edge moves at half speed and springs back on
//     release; without bounce the container stops at the edges
// [X] inertia after a flick, slowing down (quintic ease-out)
// [X] timed scrolls to the top, bottom, left, right or a percentage, with or
//     without easing; jumps without time
// [X] clipping of the drawing to the view (on by default)
// [X] a drag that starts on a widget inside takes the touch over once it has
//     travelled kTakeOverDistance points: the widget reports Canceled
// [X] the mouse wheel scrolls the view under the pointer
// [ ] no scroll bars, no zoom

#include <functional>
#include <vector>

#include "engine/EventListener.h"
#include "engine/ui/Layout.h"

namespace qw::ui {

class ScrollView : public Layout {
 public:
  enum class Direction { None, Vertical, Horizontal, Both };
  /// Scrolling after every move of the container; AutoscrollEnded when a timed scroll arrives.
  enum class EventType { Scrolling, AutoscrollEnded };
  using EventCallback = std::function<void(Ref* sender, EventType type)>;

  static constexpr float kTakeOverDistance = 8.0f;  // points a finger travels before a drag is a scroll
  static constexpr float kWheelStep = 40.0f;        // points per wheel notch
  static constexpr float kBounceBackSeconds = 0.5f;

  static ScrollView* create();
  bool init() override;

  void setDirection(Direction direction) { direction_ = direction; }
  [[nodiscard]] Direction getDirection() const { return direction_; }
  [[nodiscard]] Layout* getInnerContainer() const { return inner_; }
  /// Never smaller than the view; the container's top is kept at the view's top.
  void setInnerContainerSize(const Size& size);
  [[nodiscard]] const Size& getInnerContainerSize() const;
  void setInnerContainerPosition(const Vec2& position);
  [[nodiscard]] const Vec2& getInnerContainerPosition() const;
  void setBounceEnabled(bool enabled) { bounce_ = enabled; }
  [[nodiscard]] bool isBounceEnabled() const { return bounce_; }
  void setInertiaScrollEnabled(bool enabled) { inertia_ = enabled; }
  [[nodiscard]] bool isInertiaScrollEnabled() const { return inertia_; }

  void scrollToBottom(float seconds, bool attenuated);
  void scrollToTop(float seconds, bool attenuated);
  void scrollToLeft(float seconds, bool attenuated);
  void scrollToRight(float seconds, bool attenuated);
  /// 0 shows the top, 100 the bottom.
  void scrollToPercentVertical(float percent, float seconds, bool attenuated);
  /// 0 shows the left edge, 100 the right.
  void scrollToPercentHorizontal(float percent, float seconds, bool attenuated);
  void jumpToBottom();
  void jumpToTop();
  void jumpToPercentVertical(float percent);
  void jumpToPercentHorizontal(float percent);
  [[nodiscard]] float getScrolledPercentVertical() const;
  [[nodiscard]] float getScrolledPercentHorizontal() const;
  void stopAutoScroll();
  [[nodiscard]] bool isAutoScrolling() const { return autoScrolling_; }
  [[nodiscard]] bool isDragging() const { return dragging_; }

  void addEventListener(EventCallback callback) { eventCallback_ = std::move(callback); }

  void addChild(Node* child, int localZOrder) override;
  using Node::addChild;
  void removeChild(Node* child, bool cleanup = true) override;
  void removeAllChildrenWithCleanup(bool cleanup) override;

  void interceptTouchEvent(TouchEventType type, Widget* sender, Touch* touch) override;
  void onEnter() override;
  void update(float dt) override;

  ScrollView() = default;

 protected:
  bool onTouchBegan(Touch* touch) override;
  void onTouchMoved(Touch* touch) override;
  void onTouchEnded(Touch* touch) override;
  void onTouchCancelled(Touch* touch) override;
  void onContentSizeChanged() override;

  virtual void handlePressLogic(Touch* touch);
  virtual void handleMoveLogic(Touch* touch);
  virtual void handleReleaseLogic(Touch* touch);
  /// Drags the container by `localDelta` (view points), with bounce or clamping.
  void moveBy(const Vec2& localDelta);
  /// After a timed scroll arrives.
  virtual void onAutoScrollFinished() {}

  void startAutoScroll(const Vec2& delta, float seconds, bool attenuated);
  /// Lowest and highest positions of the inner container.
  [[nodiscard]] Vec2 minPosition() const;
  [[nodiscard]] static Vec2 maxPosition() { return {}; }
  [[nodiscard]] Vec2 clampToBounds(const Vec2& position) const;
  [[nodiscard]] Vec2 allowedAxes(const Vec2& delta) const;
  void dispatchEvent(EventType type);
  /// Average velocity of the last moves, points per second.
  [[nodiscard]] Vec2 releaseVelocity() const;

 private:
  struct MoveSample {
    Vec2 delta;
    double time;
  };

  Layout* inner_ = nullptr;  // child, owned by the tree
  RefPtr<EventListenerMouse> wheel_;
  Direction direction_ = Direction::Vertical;
  bool bounce_ = false;
  bool inertia_ = true;
  bool dragging_ = false;
  bool takenOver_ = false;
  Vec2 interceptStart_;
  std::vector<MoveSample> samples_;

  bool autoScrolling_ = false;
  bool autoAttenuated_ = false;
  Vec2 autoStart_;
  Vec2 autoDelta_;
  double autoSeconds_ = 0.0;
  double autoElapsed_ = 0.0;
  EventCallback eventCallback_;
};

}  // namespace qw::ui
