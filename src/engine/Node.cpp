/*
 * Implements the scene tree: cached transforms, colour and opacity passed down to children,
 * ownership of children, life-cycle events and drawing order. Changes to geometry or order mostly
 * set a dirty flag, and the transform or the sorted child list is rebuilt when next read, whereas
 * displayed colour and opacity are pushed down at once. A parent holds one reference to each
 * child, taken in insertChild() and given back in detachChild() or the destructor. Entering the
 * running tree resumes the node's timers, actions and listeners, and leaving it pauses them.
 */
#include "engine/Node.h"

#include <algorithm>
#include <cmath>

#include "engine/Action.h"
#include "engine/ActionManager.h"
#include "engine/Assert.h"
#include "engine/Director.h"
#include "engine/EventDispatcher.h"
#include "engine/Scene.h"
#include "engine/Scheduler.h"
#include "engine/SetIfChanged.h"
#include "engine/Touch.h"

namespace qw {

namespace {
// Shared by all nodes and only counted up, so no two insertions or reorderings get the same number
// and ties in z order can be settled.
uint64_t nextOrderOfArrival = 1;
}

Node* Node::create() { return createAutoreleased<Node>(); }

Node::Node() {
  Director& director = Director::getInstance();
  scheduler_ = director.getScheduler();
  actionManager_ = director.getActionManager();
  eventDispatcher_ = director.getEventDispatcher();
}

Node::~Node() {
  // Children outlive nothing of ours: detach them without running callbacks.
  for (Node* child : children_) {
    child->parent_ = nullptr;
    child->release();
  }
  children_.clear();
  // The managers know this node by its address, so its entries must go before the memory does.
  // resumeTarget() also lifts the pause that onExit() leaves at the scheduler.
  actionManager_->removeAllActionsFromTarget(this);
  scheduler_->unscheduleAllForTarget(this);
  scheduler_->resumeTarget(this);
  eventDispatcher_->removeEventListenersForTarget(this, false);
}

bool Node::init() { return true; }

// --- transform ---------------------------------------------------------------

void Node::setPosition(const Vec2& position) {
  if (setIfChanged(position_, position)) markTransformDirty();
}

void Node::setAnchorPoint(const Vec2& anchor) {
  if (!setIfChanged(anchorPoint_, anchor)) return;
  // The anchor is kept in points too: (0.5, 0.5) on a 100 by 40 node gives (50, 20).
  // setContentSize() must keep this product up to date as well.
  anchorPointInPoints_ = {contentSize_.width * anchor.x, contentSize_.height * anchor.y};
  markTransformDirty();
}

void Node::setIgnoreAnchorPointForPosition(bool ignore) {
  if (setIfChanged(ignoreAnchorForPosition_, ignore)) markTransformDirty();
}

void Node::setScale(float scaleX, float scaleY) {
  if (scaleX_ == scaleX && scaleY_ == scaleY) return;
  scaleX_ = scaleX;
  scaleY_ = scaleY;
  markTransformDirty();
}

void Node::setRotation(float degrees) {
  if (setIfChanged(rotation_, degrees)) markTransformDirty();
}

void Node::setSkewX(float degrees) {
  if (setIfChanged(skewX_, degrees)) markTransformDirty();
}

void Node::setSkewY(float degrees) {
  if (setIfChanged(skewY_, degrees)) markTransformDirty();
}

void Node::setContentSize(const Size& size) {
  if (!setIfChanged(contentSize_, size)) return;
  anchorPointInPoints_ = {size.width * anchorPoint_.x, size.height * anchorPoint_.y};
  markTransformDirty();
  // Called last, so an override sees the new size and anchor.
  onContentSizeChanged();
}

void Node::setLocalZOrder(int z) {
  if (!setIfChanged(localZOrder_, z)) return;
  // Only flags the parent's list. The order of arrival stays, so among equal z orders the node
  // keeps its old rank, unlike after reorderChild().
  if (parent_) parent_->childrenDirty_ = true;
}

const AffineTransform& Node::getNodeToParentTransform() const {
  if (!transformDirty_) return transform_;

  float x = position_.x;
  float y = position_.y;
  // Adding the anchor offset here cancels the shift by minus the anchor below, so an unscaled,
  // unrotated node has its origin exactly at its position. Scale and rotation still pivot on the
  // anchor.
  if (ignoreAnchorForPosition_) {
    x += anchorPointInPoints_.x;
    y += anchorPointInPoints_.y;
  }
  // The sign makes positive degrees turn clockwise with y pointing up: at 90, cosR is 0 and sinR
  // is -1, so the x axis ends up along -y.
  float radians = -degreesToRadians(rotation_);
  float cosR = 1.0f;
  float sinR = 0.0f;
  if (rotation_ != 0.0f) {
    cosR = std::cos(radians);
    sinR = std::sin(radians);
  }
  // Rotation then scale: columns of R(-rotation) * diag(scaleX, scaleY).
  AffineTransform t{cosR * scaleX_, sinR * scaleX_, -sinR * scaleY_, cosR * scaleY_, x, y};
  // Multiplied on the right, so the skew acts on a point before scale and rotation do.
  if (skewX_ != 0.0f || skewY_ != 0.0f) {
    AffineTransform skew{
        1.0f, std::tan(degreesToRadians(skewY_)), std::tan(degreesToRadians(skewX_)), 1.0f, 0.0f, 0.0f};
    t = t * skew;
  }
  // The rightmost factor acts first: it moves the anchor to the origin, so that everything after
  // it pivots there and the anchor lands on (x, y).
  if (!anchorPointInPoints_.isZero()) {
    t = t * AffineTransform::translation(-anchorPointInPoints_.x, -anchorPointInPoints_.y);
  }
  transform_ = t;
  transformDirty_ = false;
  return transform_;
}

AffineTransform Node::getParentToNodeTransform() const { return getNodeToParentTransform().inverse(); }

AffineTransform Node::getNodeToWorldTransform() const {
  AffineTransform t = getNodeToParentTransform();
  for (const Node* p = parent_; p != nullptr; p = p->parent_) {
    // Each ancestor goes on the left, as its transform applies after those of the nodes below it.
    t = p->getNodeToParentTransform() * t;
  }
  return t;
}

AffineTransform Node::getWorldToNodeTransform() const { return getNodeToWorldTransform().inverse(); }

Vec2 Node::convertToNodeSpace(const Vec2& worldPoint) const {
  return getWorldToNodeTransform().apply(worldPoint);
}

Vec2 Node::convertToWorldSpace(const Vec2& nodePoint) const {
  return getNodeToWorldTransform().apply(nodePoint);
}

// The AR forms measure from the anchor point instead of the node's origin.
Vec2 Node::convertToNodeSpaceAR(const Vec2& worldPoint) const {
  return convertToNodeSpace(worldPoint) - anchorPointInPoints_;
}

Vec2 Node::convertToWorldSpaceAR(const Vec2& nodePoint) const {
  return convertToWorldSpace(nodePoint + anchorPointInPoints_);
}

Vec2 Node::convertTouchToNodeSpace(const Touch& touch) const {
  return convertToNodeSpace(touch.getLocation());
}

Rect Node::getBoundingBox() const {
  // The result is in the parent's space and covers this node's content size only, not its
  // children.
  return getNodeToParentTransform().applyToRect(Rect{0.0f, 0.0f, contentSize_.width, contentSize_.height});
}

// --- colour and opacity -----------------------------------------------------------

void Node::setOpacity(uint8_t opacity) {
  opacity_ = opacity;
  uint8_t parentOpacity = 255;
  // A parent that does not cascade counts as fully opaque.
  if (parent_ && parent_->isCascadeOpacityEnabled()) parentOpacity = parent_->getDisplayedOpacity();
  updateDisplayedOpacity(parentOpacity);
}

void Node::updateDisplayedOpacity(uint8_t parentOpacity) {
  // The product is worked out as int, so it cannot overflow a byte: 128 under a parent at 128
  // gives 16384 / 255, so 64.
  displayedOpacity_ = static_cast<uint8_t>(opacity_ * parentOpacity / 255);
  // The push downwards stops at a node that does not cascade; its children keep what they had.
  if (cascadeOpacity_) {
    for (Node* child : children_) child->updateDisplayedOpacity(displayedOpacity_);
  }
}

void Node::setColor(const Color3B& color) {
  color_ = color;
  Color3B parentColor = Color3B::WHITE;
  if (parent_ && parent_->isCascadeColorEnabled()) parentColor = parent_->getDisplayedColor();
  updateDisplayedColor(parentColor);
}

// Works as updateDisplayedOpacity() does, for each channel; a white parent leaves the colour
// unchanged.
void Node::updateDisplayedColor(const Color3B& parentColor) {
  displayedColor_ = {static_cast<uint8_t>(color_.r * parentColor.r / 255),
                     static_cast<uint8_t>(color_.g * parentColor.g / 255),
                     static_cast<uint8_t>(color_.b * parentColor.b / 255)};
  if (cascadeColor_) {
    for (Node* child : children_) child->updateDisplayedColor(displayedColor_);
  }
}

void Node::setCascadeOpacityEnabled(bool enabled) {
  if (!setIfChanged(cascadeOpacity_, enabled)) return;
  // Switching the cascade off hands the children 255, which brings back their own opacity.
  uint8_t childBase = enabled ? displayedOpacity_ : 255;
  for (Node* child : children_) child->updateDisplayedOpacity(childBase);
}

void Node::setCascadeColorEnabled(bool enabled) {
  if (!setIfChanged(cascadeColor_, enabled)) return;
  Color3B childBase = enabled ? displayedColor_ : Color3B::WHITE;
  for (Node* child : children_) child->updateDisplayedColor(childBase);
}

// --- tree ------------------------------------------------------------------------

void Node::addChild(Node* child) { addChild(child, child ? child->localZOrder_ : 0); }

void Node::addChild(Node* child, int localZOrder) {
  QW_ASSERT(child, "addChild with a null child");
  if (!child) return;
  // A parented ancestor also has a parent, but the parentless one (the root
  // of this node's tree) is caught only by the walk up, and would close a cycle.
  const bool ownSubtree = child == this || child->isAncestorOf(this);
  QW_ASSERT(!ownSubtree, "adding a node to its own subtree");
  QW_ASSERT(ownSubtree || child->parent_ == nullptr, "a node can have only one parent");
  // The tree stays as it was if the child already has a parent or would close a cycle.
  if (child->parent_ || ownSubtree) return;
  insertChild(child, localZOrder);
}

void Node::addChild(Node* child, int localZOrder, int tag) {
  // Set before the child is added, so its onEnter() can already read the tag.
  if (child) child->setTag(tag);
  addChild(child, localZOrder);
}

void Node::addChild(Node* child, int localZOrder, std::string_view name) {
  if (child) child->setName(name);
  addChild(child, localZOrder);
}

void Node::insertChild(Node* child, int localZOrder) {
  // The parent's own reference, which keeps the child alive while it is in children_.
  child->retain();
  child->localZOrder_ = localZOrder;
  child->orderOfArrival_ = nextOrderOfArrival++;
  child->parent_ = this;
  // The newest arrival sorts last among equal orders: appended after a child
  // of no higher order, the list stays sorted (levels add hundreds this way).
  if (!childrenDirty_ && !children_.empty()) childrenDirty_ = children_.back()->localZOrder_ > localZOrder;
  children_.push_back(child);
  // Displayed values are brought up to date before the child enters, so its callbacks read the
  // right ones.
  child->updateDisplayedOpacity(cascadeOpacity_ ? displayedOpacity_ : 255);
  child->updateDisplayedColor(cascadeColor_ ? displayedColor_ : Color3B::WHITE);
  // A child joining a running parent gets both enter events now, since the parent's own have
  // passed.
  if (running_) {
    child->onEnter();
    child->onEnterTransitionDidFinish();
  }
}

// Runs from const readers, so the order is repaired only when someone looks at it.
void Node::sortChildrenIfNeeded() const {
  if (!childrenDirty_) return;
  // Orders of arrival are unique, so the order is total and a plain sort
  // (no buffer to allocate) gives what a stable one would.
  std::sort(children_.begin(), children_.end(), [](const Node* a, const Node* b) {
    if (a->localZOrder_ != b->localZOrder_) return a->localZOrder_ < b->localZOrder_;
    return a->orderOfArrival_ < b->orderOfArrival_;
  });
  childrenDirty_ = false;
}

// Returns the live list, not a copy: adding or removing children while looping over it would
// invalidate the iterators.
const std::vector<Node*>& Node::getChildren() const {
  sortChildrenIfNeeded();
  return children_;
}

Node* Node::getChildByName(std::string_view name) const {
  // Looks at direct children only; if several share the name, the first in drawing order wins.
  for (Node* child : getChildren()) {
    if (child->name_ == name) return child;
  }
  return nullptr;
}

Node* Node::getChildByTag(int tag) const {
  for (Node* child : getChildren()) {
    if (child->tag_ == tag) return child;
  }
  return nullptr;
}

// index must be the child's place in children_. The exit events and cleanup run while parent_ is
// still set, so they can reach the parent.
void Node::detachChild(Node* child, size_t index, bool cleanup) {
  if (running_) {
    child->onExitTransitionDidStart();
    child->onExit();
  }
  if (cleanup) child->cleanup();
  child->parent_ = nullptr;
  children_.erase(children_.begin() + static_cast<std::ptrdiff_t>(index));
  // Comes last, because this may be the final reference and destroy the child.
  child->release();
}

void Node::removeChild(Node* child, bool cleanup) {
  if (!child) return;
  auto it = std::find(children_.begin(), children_.end(), child);
  // A node that is not a direct child is ignored.
  if (it == children_.end()) return;
  detachChild(child, static_cast<size_t>(it - children_.begin()), cleanup);
}

void Node::removeChildByTag(int tag, bool cleanup) { removeChild(getChildByTag(tag), cleanup); }

void Node::removeChildByName(std::string_view name, bool cleanup) {
  removeChild(getChildByName(name), cleanup);
}

// Taking children from the back means the erase in detachChild() never has to shift the others.
void Node::removeAllChildrenWithCleanup(bool cleanup) {
  while (!children_.empty()) detachChild(children_.back(), children_.size() - 1, cleanup);
}

void Node::removeFromParentAndCleanup(bool cleanup) {
  // If the parent held the last reference, this node is gone when the call returns, so its members
  // must not be touched afterwards.
  if (parent_) parent_->removeChild(this, cleanup);
}

void Node::reorderChild(Node* child, int localZOrder) {
  if (!child || child->parent_ != this) return;
  // A fresh arrival number puts the child last among those of equal z order, even when its own z
  // order does not change.
  child->orderOfArrival_ = nextOrderOfArrival++;
  child->localZOrder_ = localZOrder;
  childrenDirty_ = true;
}

Scene* Node::getScene() const {
  const Node* top = this;
  while (top->parent_) top = top->parent_;
  // Null when the topmost node is not a Scene, as in a tree not yet attached to one.
  return dynamic_cast<Scene*>(const_cast<Node*>(top));
}

bool Node::isAncestorOf(const Node* node) const {
  // Starts at the node's parent, so a node is not its own ancestor, and a null node gives false.
  for (const Node* p = node ? node->parent_ : nullptr; p; p = p->parent_) {
    if (p == this) return true;
  }
  return false;
}

// --- life cycle ----------------------------------------------------------------------

void Node::onEnter() {
  // Set before the callback, so a child added from there enters at once through insertChild().
  running_ = true;
  resume();
  if (onEnterCallback_) onEnterCallback_();
  // Copy: a child's onEnter may add or remove siblings.
  std::vector<RefPtr<Node>> children(getChildren().begin(), getChildren().end());
  for (Node* child : children) {
    // Skips children that an earlier sibling's onEnter() removed, and those that have already
    // entered, so none enters twice.
    if (child->parent_ == this && !child->running_) child->onEnter();
  }
}

void Node::onEnterTransitionDidFinish() {
  // The copy holds references, so children removed during the loop stay alive until it ends.
  std::vector<RefPtr<Node>> children(getChildren().begin(), getChildren().end());
  for (Node* child : children) child->onEnterTransitionDidFinish();
}

void Node::onExitTransitionDidStart() {
  std::vector<RefPtr<Node>> children(getChildren().begin(), getChildren().end());
  for (Node* child : children) child->onExitTransitionDidStart();
}

// Children leave before the node pauses itself, the reverse of onEnter(), where the node starts
// first.
void Node::onExit() {
  std::vector<RefPtr<Node>> children(getChildren().begin(), getChildren().end());
  for (Node* child : children) {
    if (child->running_) child->onExit();
  }
  pause();
  paused_ = false;  // leaving the tree is not an explicit pause
  running_ = false;
  // Runs after running_ is cleared, so children added from this callback do not enter.
  if (onExitCallback_) onExitCallback_();
}

void Node::cleanup() {
  // Drops actions and timers here and in the whole subtree; event listeners are left alone.
  stopAllActions();
  unscheduleAllCallbacks();
  for (Node* child : children_) child->cleanup();
}

// --- actions and scheduling --------------------------------------------------------

Action* Node::runAction(Action* action) {
  QW_ASSERT(action, "runAction with a null action");
  if (!action) return nullptr;
  // The paused state goes along, so an action given to a paused node can wait for resume().
  actionManager_->addAction(action, this, isPaused());
  return action;
}

void Node::stopAllActions() { actionManager_->removeAllActionsFromTarget(this); }
void Node::stopAction(Action* action) { actionManager_->removeAction(action); }
void Node::stopActionByTag(int tag) { actionManager_->removeActionByTag(tag, this); }
void Node::stopAllActionsByTag(int tag) { actionManager_->removeAllActionsByTag(tag, this); }
Action* Node::getActionByTag(int tag) const { return actionManager_->getActionByTag(tag, this); }
size_t Node::getNumberOfRunningActions() const {
  return actionManager_->getNumberOfRunningActionsInTarget(this);
}

void Node::scheduleUpdate(int priority) {
  // Paused before the timer is added, so a node that is not active gets no updates until resume(),
  // which onEnter() calls.
  if (isPaused()) scheduler_->pauseTarget(this);
  scheduler_->scheduleUpdate(this, priority);
}

void Node::unscheduleUpdate() { scheduler_->unscheduleUpdate(this); }

void Node::update(float dt) { (void)dt; }

void Node::schedule(std::function<void(float)> callback, float interval, const std::string& key) {
  if (isPaused()) scheduler_->pauseTarget(this);
  scheduler_->schedule(std::move(callback), this, interval, Scheduler::kRepeatForever, 0.0f, key);
}

void Node::scheduleOnce(std::function<void(float)> callback, float delay, const std::string& key) {
  if (isPaused()) scheduler_->pauseTarget(this);
  // No interval and no repeats leave a single call after the delay.
  scheduler_->schedule(std::move(callback), this, 0.0f, 0, delay, key);
}

void Node::unschedule(const std::string& key) { scheduler_->unschedule(key, this); }
bool Node::isScheduled(const std::string& key) const { return scheduler_->isScheduled(key, this); }

void Node::unscheduleAllCallbacks() { scheduler_->unscheduleAllForTarget(this); }

// Holds timers, actions and listeners together for this node alone; children keep running.
// resume() must mirror these calls.
void Node::pause() {
  paused_ = true;
  scheduler_->pauseTarget(this);
  actionManager_->pauseTarget(this);
  eventDispatcher_->pauseEventListenersForTarget(this);
}

void Node::resume() {
  paused_ = false;
  scheduler_->resumeTarget(this);
  actionManager_->resumeTarget(this);
  eventDispatcher_->resumeEventListenersForTarget(this);
}

// --- drawing ---------------------------------------------------------------------------

void Node::visit(Renderer& renderer, const AffineTransform& parentToWorld) {
  // Hides the whole subtree, since the children are visited from here.
  if (!visible_) return;
  AffineTransform nodeToWorld = parentToWorld * getNodeToParentTransform();
  const std::vector<Node*>& children = getChildren();
  size_t i = 0;
  // The list is sorted by z order, so one index splits it: with orders -1, 0 and 5, the first is
  // drawn behind this node and the other two in front.
  for (; i < children.size() && children[i]->localZOrder_ < 0; ++i) children[i]->visit(renderer, nodeToWorld);
  draw(renderer, nodeToWorld);
  for (; i < children.size(); ++i) children[i]->visit(renderer, nodeToWorld);
}

// Draws nothing, so a plain node serves as a container; subclasses override this rather than
// visit() to keep the child order.
void Node::draw(Renderer& renderer, const AffineTransform& nodeToWorld) {
  (void)renderer;
  (void)nodeToWorld;
}

}  // namespace qw
