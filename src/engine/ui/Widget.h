#pragma once
// The base of the touchable widgets: a node with its own one-by-one touch
// listener, a pressed ("highlighted") state and touch callbacks.
//
// A widget inside a scroll view or page view passes its touches up to that
// view too (interceptTouchEvent). When the finger has travelled far enough
// for the view to scroll, the view takes the touch over: the widget drops its
// pressed state for the rest of that touch and reports Canceled on release,
// so a drag that starts on a map button scrolls the map and presses nothing.
//
// Events: Began when a touch lands inside; Moved while it moves (the pressed
// state follows whether the finger is still inside); Ended on release inside,
// Canceled on release outside or when taken over.

#include <functional>

#include "engine/EventListener.h"
#include "engine/Node.h"
#include "engine/Touch.h"

namespace qw::ui {

enum class TouchEventType { Began, Moved, Ended, Canceled };

class Widget : public Node {
 public:
  using TouchCallback = std::function<void(Ref* sender, TouchEventType type)>;
  using ClickCallback = std::function<void(Ref* sender)>;

  bool init() override;

  void addTouchEventListener(TouchCallback callback) { touchCallback_ = std::move(callback); }
  /// Called after Ended, for code that only wants taps.
  void addClickEventListener(ClickCallback callback) { clickCallback_ = std::move(callback); }

  void setTouchEnabled(bool enabled);
  [[nodiscard]] bool isTouchEnabled() const { return touchEnabled_; }
  /// A disabled widget takes no touches and shows its disabled look.
  void setEnabled(bool enabled);
  [[nodiscard]] bool isEnabled() const { return enabled_; }
  /// A press from the keyboard, as a finger held on the widget would make it:
  /// down shows the pressed look and reports Began, up reports Ended. Ignored
  /// (false) when a finger could not press it now: touch off, disabled,
  /// hidden or not in a running scene; an up without its down is ignored too.
  bool pressFromKey(bool down);
  void setHighlighted(bool highlighted);
  [[nodiscard]] bool isHighlighted() const { return highlighted_; }
  void setSwallowTouches(bool swallow);
  [[nodiscard]] bool isSwallowTouches() const;
  /// Whether touches are also passed to an enclosing scroll or page view (on by default).
  void setPropagateTouchEvents(bool propagate) { propagateTouches_ = propagate; }
  [[nodiscard]] bool isPropagateTouchEvents() const { return propagateTouches_; }

  /// Size in points; the same as the content size.
  void setSize(const Size& size) { setContentSize(size); }

  /// Whether the world point lies on the widget (its content rectangle).
  [[nodiscard]] virtual bool hitTest(const Vec2& worldPoint) const;
  /// False when a clipping ancestor hides the point.
  [[nodiscard]] bool isClippingParentContainsPoint(const Vec2& worldPoint) const;

  [[nodiscard]] const Vec2& getTouchBeganPosition() const { return touchBeganPosition_; }
  [[nodiscard]] const Vec2& getTouchMovePosition() const { return touchMovePosition_; }
  [[nodiscard]] const Vec2& getTouchEndPosition() const { return touchEndPosition_; }

  /// A descendant's touch, offered to this widget (scroll views act on it).
  virtual void interceptTouchEvent(TouchEventType type, Widget* sender, Touch* touch);
  /// Taken over by an enclosing view: no press, Canceled on release.
  void cancelTouchFromAncestor();
  [[nodiscard]] bool isTouchTakenOver() const { return takenOver_; }

  /// Clips drawing (and touches of descendants) to the content rectangle.
  void setClippingEnabled(bool enabled) { clipping_ = enabled; }
  [[nodiscard]] bool isClippingEnabled() const { return clipping_; }
  void visit(Renderer& renderer, const AffineTransform& parentToWorld) override;

  Widget() = default;

 protected:
  ~Widget() override;

  virtual bool onTouchBegan(Touch* touch);
  virtual void onTouchMoved(Touch* touch);
  virtual void onTouchEnded(Touch* touch);
  virtual void onTouchCancelled(Touch* touch);
  /// Look changes; the base does nothing.
  virtual void onPressStateChangedToNormal() {}
  virtual void onPressStateChangedToPressed() {}
  virtual void onPressStateChangedToDisabled() {}

  void dispatchTouchEvent(TouchEventType type);
  /// The nearest ancestor that is a widget.
  [[nodiscard]] Widget* getWidgetParent() const;
  void propagateTouchEvent(TouchEventType type, Touch* touch);
  /// Visible, enabled, and every ancestor visible.
  [[nodiscard]] bool isReachable() const;

 private:
  void updatePressLook();

  RefPtr<EventListenerTouchOneByOne> listener_;
  TouchCallback touchCallback_;
  ClickCallback clickCallback_;
  Vec2 touchBeganPosition_;
  Vec2 touchMovePosition_;
  Vec2 touchEndPosition_;
  bool touchEnabled_ = false;
  bool enabled_ = true;
  bool highlighted_ = false;
  bool swallow_ = true;
  bool propagateTouches_ = true;
  bool takenOver_ = false;
  bool clipping_ = false;
  bool keyDown_ = false;
};

}  // namespace qw::ui
