#pragma once
// Listeners for touches, keys and the mouse. A listener tied to a node (scene
// graph priority) hears events while that node is in a running scene; one
// with a fixed priority hears them always, lower priority first.

#include <functional>
#include <vector>

#include "engine/Ref.h"
#include "engine/Touch.h"

namespace qw {

class Node;

class EventListener : public Ref {
 public:
  enum class Type { TouchOneByOne, TouchAllAtOnce, Keyboard, Mouse, Focus };

  [[nodiscard]] Type getType() const { return type_; }
  void setEnabled(bool enabled) { enabled_ = enabled; }
  [[nodiscard]] bool isEnabled() const { return enabled_; }

 protected:
  explicit EventListener(Type type) : type_(type) {}

 private:
  friend class EventDispatcher;
  Type type_;
  bool enabled_ = true;
  bool paused_ = false;
  bool registered_ = false;
  bool removed_ = false;
  Node* node_ = nullptr;  // not owned; the dispatcher drops the listener before the node dies
  int fixedPriority_ = 0;
  uint64_t order_ = 0;
};

class EventListenerTouchOneByOne : public EventListener {
 public:
  static EventListenerTouchOneByOne* create();

  /// Answer true to claim the touch: its moves and end then come here.
  std::function<bool(Touch*)> onTouchBegan;
  std::function<void(Touch*)> onTouchMoved;
  std::function<void(Touch*)> onTouchEnded;
  std::function<void(Touch*)> onTouchCancelled;

  /// With swallowing on, a claimed touch reaches no other listener.
  void setSwallowTouches(bool swallow) { swallowTouches_ = swallow; }
  [[nodiscard]] bool isSwallowTouches() const { return swallowTouches_; }

 private:
  friend class EventDispatcher;
  EventListenerTouchOneByOne() : EventListener(Type::TouchOneByOne) {}
  bool swallowTouches_ = false;
  std::vector<int> claimedTouches_;
};

class EventListenerTouchAllAtOnce : public EventListener {
 public:
  static EventListenerTouchAllAtOnce* create();

  std::function<void(const std::vector<Touch*>&)> onTouchesBegan;
  std::function<void(const std::vector<Touch*>&)> onTouchesMoved;
  std::function<void(const std::vector<Touch*>&)> onTouchesEnded;
  std::function<void(const std::vector<Touch*>&)> onTouchesCancelled;

 private:
  EventListenerTouchAllAtOnce() : EventListener(Type::TouchAllAtOnce) {}
};

class EventListenerKeyboard : public EventListener {
 public:
  static EventListenerKeyboard* create();

  std::function<void(KeyCode)> onKeyPressed;
  std::function<void(KeyCode)> onKeyReleased;

 private:
  EventListenerKeyboard() : EventListener(Type::Keyboard) {}
};

class EventListenerMouse : public EventListener {
 public:
  static EventListenerMouse* create();

  /// Wheel steps: positive y away from the user.
  std::function<void(float scrollX, float scrollY, Vec2 location)> onMouseScroll;

 private:
  EventListenerMouse() : EventListener(Type::Mouse) {}
};

/// The window gaining or losing the keyboard focus (another window came to
/// the front, or this one came back).
class EventListenerFocus : public EventListener {
 public:
  static EventListenerFocus* create();

  std::function<void(bool focused)> onFocusChanged;

 private:
  EventListenerFocus() : EventListener(Type::Focus) {}
};

}  // namespace qw
