/*
 * Keeps one list of registered listeners and hands each event to those of its type in priority
 * order. A dispatch raises dispatching_, walks a sorted snapshot from ordered(), asks isActive
 * again before each call, then lowers the counter and purges. Handlers may therefore remove
 * listeners in the middle of an event: removal only sets flags, and the entries leave the list
 * once no dispatch is under way. A claimed touch is remembered in the listener that took it, which
 * is how its later phases find their way.
 */
#include "engine/EventDispatcher.h"

#include <algorithm>
#include <unordered_map>

#include "engine/Assert.h"
#include "engine/Node.h"

namespace qw {

EventListenerTouchOneByOne* EventListenerTouchOneByOne::create() {
  return autoreleased(new EventListenerTouchOneByOne());
}

EventListenerTouchAllAtOnce* EventListenerTouchAllAtOnce::create() {
  return autoreleased(new EventListenerTouchAllAtOnce());
}

EventListenerKeyboard* EventListenerKeyboard::create() { return autoreleased(new EventListenerKeyboard()); }

EventListenerFocus* EventListenerFocus::create() { return autoreleased(new EventListenerFocus()); }

EventListenerMouse* EventListenerMouse::create() { return autoreleased(new EventListenerMouse()); }

EventDispatcher::~EventDispatcher() = default;

void EventDispatcher::addEventListenerWithSceneGraphPriority(EventListener* listener, Node* node) {
  QW_ASSERT(listener && node, "a scene-graph listener needs a listener and a node");
  QW_ASSERT(!listener || !listener->registered_, "a listener registered twice");
  if (!listener || !node || listener->registered_) return;
  listener->node_ = node;
  // Zero marks a scene-graph listener: isActive then asks the node, and ordered() puts it in the
  // middle band.
  listener->fixedPriority_ = 0;
  listener->registered_ = true;
  // A listener that was removed earlier still carries this flag; left set, it would be skipped and
  // purged.
  listener->removed_ = false;
  listener->order_ = nextOrder_++;
  listener->paused_ = false;
  listeners_.emplace_back(listener);
}

void EventDispatcher::addEventListenerWithFixedPriority(EventListener* listener, int priority) {
  QW_ASSERT(listener, "a null listener");
  QW_ASSERT(!listener || !listener->registered_, "a listener registered twice");
  QW_ASSERT(priority != 0, "fixed priority 0 is the scene graph's");
  if (!listener || listener->registered_) return;
  listener->node_ = nullptr;
  // Stored as 0 it would count as a scene-graph listener without a node, which isActive turns away
  // every time, so 1 takes its place.
  listener->fixedPriority_ = priority == 0 ? 1 : priority;
  listener->registered_ = true;
  listener->removed_ = false;
  listener->order_ = nextOrder_++;
  listeners_.emplace_back(listener);
}

void EventDispatcher::removeEventListener(EventListener* listener) {
  if (!listener) return;
  for (auto& entry : listeners_) {
    if (entry.get() == listener) {
      // During a dispatch the entry stays in the list after this call, so it is marked dead and
      // its node pointer cleared, as the node may be gone before the purge.
      listener->removed_ = true;
      listener->registered_ = false;
      listener->node_ = nullptr;
    }
  }
  purge();
}

void EventDispatcher::removeEventListenersForTarget(Node* target, bool recursive) {
  for (auto& entry : listeners_) {
    if (entry->node_ == target) {
      entry->removed_ = true;
      entry->registered_ = false;
      entry->node_ = nullptr;
    }
  }
  if (recursive && target) {
    // Every node visited scans the whole listener list, so the cost grows with the size of the
    // subtree times the number of listeners.
    for (Node* child : target->getChildren()) removeEventListenersForTarget(child, true);
  }
  purge();
}

void EventDispatcher::removeAllEventListeners() {
  for (auto& entry : listeners_) {
    entry->removed_ = true;
    entry->registered_ = false;
    entry->node_ = nullptr;
  }
  purge();
}

// Reaches this node's own listeners, not those of its children. The flag is separate from
// enabled_, so resuming does not switch on a listener that setEnabled(false) turned off.
void EventDispatcher::pauseEventListenersForTarget(Node* target) {
  for (auto& entry : listeners_) {
    if (entry->node_ == target) entry->paused_ = true;
  }
}

void EventDispatcher::resumeEventListenersForTarget(Node* target) {
  for (auto& entry : listeners_) {
    if (entry->node_ == target) entry->paused_ = false;
  }
}

// Leaves out entries already removed but still waiting for purge().
size_t EventDispatcher::getListenerCount() const {
  return static_cast<size_t>(
      std::count_if(listeners_.begin(), listeners_.end(), [](const auto& l) { return !l->removed_; }));
}

// Dispatches can nest when a handler starts another one, hence a counter instead of a flag: only
// the outermost, back at 0, erases. Erasing drops the list's reference, which may be the
// listener's last.
void EventDispatcher::purge() {
  if (dispatching_ > 0) return;
  std::erase_if(listeners_, [](const RefPtr<EventListener>& l) { return l->removed_; });
}

bool EventDispatcher::isActive(const EventListener& listener) {
  if (listener.removed_ || !listener.enabled_ || listener.paused_) return false;
  if (listener.fixedPriority_ != 0) return true;
  return listener.node_ && listener.node_->isRunning();
}

namespace {
// Numbers nodes in drawing order: children with z < 0, the node, the rest.
void numberInDrawOrder(const Node* node, std::unordered_map<const Node*, size_t>& order, size_t& next) {
  // The first loop stops at the first child with z of 0 or more, so it relies on the children
  // being sorted by z. A parent with children at -1 and 0 gets number 1, the children 0 and 2;
  // touches then ask the child at 0, the parent, and the child at -1.
  const auto& children = node->getChildren();
  size_t i = 0;
  for (; i < children.size() && children[i]->getLocalZOrder() < 0; ++i)
    numberInDrawOrder(children[i], order, next);
  order[node] = next++;
  for (; i < children.size(); ++i) numberInDrawOrder(children[i], order, next);
}
}  // namespace

// Built afresh on each call, so a changed z order, parent or pause counts from the next call on.
// The result holds references, which keep a listener alive through the walk even if a handler
// removes it, and listeners added meanwhile cannot disturb the loop.
std::vector<RefPtr<EventListener>> EventDispatcher::ordered(EventListener::Type type) const {
  std::vector<RefPtr<EventListener>> result;
  std::vector<const Node*> roots;
  for (const auto& listener : listeners_) {
    if (listener->getType() != type || !isActive(*listener)) continue;
    result.push_back(listener);
    if (listener->node_) {
      const Node* root = listener->node_;
      while (root->getParent()) root = root->getParent();
      // Each tree is listed once, and the numbering runs on from one tree to the next, so nodes of
      // different trees can be compared too.
      if (std::find(roots.begin(), roots.end(), root) == roots.end()) roots.push_back(root);
    }
  }
  std::unordered_map<const Node*, size_t> drawOrder;
  size_t next = 0;
  for (const Node* root : roots) numberInDrawOrder(root, drawOrder, next);

  auto band = [](const EventListener& l) {
    return l.fixedPriority_ < 0 ? 0 : (l.fixedPriority_ == 0 ? 1 : 2);
  };
  std::stable_sort(result.begin(), result.end(),
                   [&](const RefPtr<EventListener>& a, const RefPtr<EventListener>& b) {
                     int bandA = band(*a);
                     int bandB = band(*b);
                     if (bandA != bandB) return bandA < bandB;
                     if (bandA == 1) {
                       size_t orderA = drawOrder[a->node_];
                       size_t orderB = drawOrder[b->node_];
                       if (orderA != orderB) return orderA > orderB;  // drawn later, asked first
                       return a->order_ > b->order_;                  // same node: newest first
                     }
                     // Between equal priorities the oldest goes first, the reverse of the rule for
                     // listeners on the same node.
                     if (a->fixedPriority_ != b->fixedPriority_) return a->fixedPriority_ < b->fixedPriority_;
                     return a->order_ < b->order_;
                   });
  return result;
}

// Two passes: each touch is offered to the one-by-one listeners on its own, then the touches
// nobody swallowed go to the all-at-once listeners as one group. If all were swallowed, the second
// pass is skipped.
void EventDispatcher::dispatchTouches(TouchPhase phase, const std::vector<Touch*>& touches) {
  if (!enabled_ || touches.empty()) return;
  ++dispatching_;
  std::vector<Touch*> unswallowed;
  auto oneByOne = ordered(EventListener::Type::TouchOneByOne);
  for (Touch* touch : touches) {
    bool swallowed = false;
    for (const auto& base : oneByOne) {
      auto* listener = static_cast<EventListenerTouchOneByOne*>(base.get());
      if (!isActive(*listener)) continue;  // an earlier handler may have removed it
      auto& claimed = listener->claimedTouches_;
      bool owns = std::find(claimed.begin(), claimed.end(), touch->id) != claimed.end();
      if (phase == TouchPhase::Began) {
        if (owns) std::erase(claimed, touch->id);  // a stale claim from a lost end
        if (listener->onTouchBegan && listener->onTouchBegan(touch)) {
          claimed.push_back(touch->id);
          if (listener->isSwallowTouches()) {
            swallowed = true;
            break;
          }
        }
        // A claim without swallowing does not end the walk, so several listeners can own the same
        // touch and each gets its moves and end.
        continue;
      }
      if (!owns) continue;
      if (phase == TouchPhase::Moved) {
        if (listener->onTouchMoved) listener->onTouchMoved(touch);
      } else {
        // The claim is dropped before the handler runs and even when no handler is set, so the id
        // is free for a later touch.
        std::erase(claimed, touch->id);
        if (phase == TouchPhase::Ended && listener->onTouchEnded) listener->onTouchEnded(touch);
        if (phase == TouchPhase::Cancelled && listener->onTouchCancelled) listener->onTouchCancelled(touch);
      }
      if (listener->isSwallowTouches()) {
        swallowed = true;
        break;
      }
    }
    if (!swallowed) unswallowed.push_back(touch);
  }

  if (!unswallowed.empty()) {
    // Sorted only now, so that listeners added, removed or paused by the one-by-one handlers are
    // taken into account for this same event.
    for (const auto& base : ordered(EventListener::Type::TouchAllAtOnce)) {
      auto* listener = static_cast<EventListenerTouchAllAtOnce*>(base.get());
      if (!isActive(*listener)) continue;
      switch (phase) {
        case TouchPhase::Began:
          if (listener->onTouchesBegan) listener->onTouchesBegan(unswallowed);
          break;
        case TouchPhase::Moved:
          if (listener->onTouchesMoved) listener->onTouchesMoved(unswallowed);
          break;
        case TouchPhase::Ended:
          if (listener->onTouchesEnded) listener->onTouchesEnded(unswallowed);
          break;
        case TouchPhase::Cancelled:
          if (listener->onTouchesCancelled) listener->onTouchesCancelled(unswallowed);
          break;
      }
    }
  }
  --dispatching_;
  purge();
}

// Keys cannot be swallowed: each keyboard listener still active at its turn hears the event.
void EventDispatcher::dispatchKey(KeyCode key, bool pressed) {
  if (!enabled_) return;
  ++dispatching_;
  for (const auto& base : ordered(EventListener::Type::Keyboard)) {
    auto* listener = static_cast<EventListenerKeyboard*>(base.get());
    if (!isActive(*listener)) continue;
    if (pressed && listener->onKeyPressed) listener->onKeyPressed(key);
    if (!pressed && listener->onKeyReleased) listener->onKeyReleased(key);
  }
  --dispatching_;
  purge();
}

void EventDispatcher::dispatchMouseScroll(float scrollX, float scrollY, Vec2 location) {
  if (!enabled_) return;
  ++dispatching_;
  for (const auto& base : ordered(EventListener::Type::Mouse)) {
    auto* listener = static_cast<EventListenerMouse*>(base.get());
    if (isActive(*listener) && listener->onMouseScroll) listener->onMouseScroll(scrollX, scrollY, location);
  }
  --dispatching_;
  purge();
}

void EventDispatcher::dispatchFocus(bool focused) {
  // Not input: a focus loss during a screen change must still pause the play.
  ++dispatching_;
  for (const auto& base : ordered(EventListener::Type::Focus)) {
    auto* listener = static_cast<EventListenerFocus*>(base.get());
    if (isActive(*listener) && listener->onFocusChanged) listener->onFocusChanged(focused);
  }
  --dispatching_;
  purge();
}

}  // namespace qw
