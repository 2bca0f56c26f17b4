#pragma once
// Delivers touches, keys and wheel events to listeners.
//
// Order: fixed priorities below 0, then scene-graph listeners with the node
// drawn last first, then fixed priorities of 0 and above. For one-by-one touch
// listeners the first whose onTouchBegan answers true claims the touch; with
// swallowing on, nobody else gets it. All-at-once listeners receive the touches
// no one-by-one listener swallowed.

#include <cstdint>
#include <vector>

#include "engine/EventListener.h"
#include "engine/Ref.h"
#include "engine/Touch.h"

namespace qw {

class Node;

class EventDispatcher {
 public:
  EventDispatcher() = default;
  ~EventDispatcher();
  EventDispatcher(const EventDispatcher&) = delete;
  EventDispatcher& operator=(const EventDispatcher&) = delete;

  void addEventListenerWithSceneGraphPriority(EventListener* listener, Node* node);
  /// `priority` must not be 0 (that value is the scene graph's).
  void addEventListenerWithFixedPriority(EventListener* listener, int priority);
  void removeEventListener(EventListener* listener);
  void removeEventListenersForTarget(Node* target, bool recursive = false);
  void removeAllEventListeners();
  void pauseEventListenersForTarget(Node* target);
  void resumeEventListenersForTarget(Node* target);

  /// Input is dropped while disabled (during scene transitions).
  void setEnabled(bool enabled) { enabled_ = enabled; }
  [[nodiscard]] bool isEnabled() const { return enabled_; }

  void dispatchTouches(TouchPhase phase, const std::vector<Touch*>& touches);
  void dispatchKey(KeyCode key, bool pressed);
  void dispatchMouseScroll(float scrollX, float scrollY, Vec2 location);
  void dispatchFocus(bool focused);

  [[nodiscard]] size_t getListenerCount() const;

 private:
  [[nodiscard]] std::vector<RefPtr<EventListener>> ordered(EventListener::Type type) const;
  [[nodiscard]] static bool isActive(const EventListener& listener);
  void purge();

  std::vector<RefPtr<EventListener>> listeners_;
  uint64_t nextOrder_ = 1;
  int dispatching_ = 0;
  bool enabled_ = true;
};

}  // namespace qw
