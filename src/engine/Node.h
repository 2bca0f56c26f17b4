#pragma once
// The scene-graph node: a transform, colour and opacity, children ordered by
// z-order then insertion, actions, scheduled callbacks and enter/exit hooks.
//
// Transform of a node into its parent (y up, degrees clockwise):
//   T = Translate(position) * Rotate(-rotation) * Scale(sx, sy) * Skew(kx, ky)
//       * Translate(-anchorPoint * contentSize)
// where Skew maps (x, y) to (x + tan(kx) * y, tan(ky) * x + y).

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/Geometry.h"
#include "engine/Ref.h"

namespace qw {

class Action;
class ActionManager;
class EventDispatcher;
class Renderer;
class Scene;
class Scheduler;
struct Touch;

class Node : public Ref {
 public:
  static constexpr int kInvalidTag = -1;

  static Node* create();
  virtual bool init();

  // --- identity -----------------------------------------------------------
  [[nodiscard]] const std::string& getName() const { return name_; }
  void setName(std::string_view name) { name_ = name; }
  [[nodiscard]] int getTag() const { return tag_; }
  void setTag(int tag) { tag_ = tag; }
  [[nodiscard]] Ref* getUserObject() const { return userObject_.get(); }
  void setUserObject(Ref* object) { userObject_ = object; }

  // --- transform ----------------------------------------------------------
  [[nodiscard]] const Vec2& getPosition() const { return position_; }
  virtual void setPosition(const Vec2& position);
  void setPosition(float x, float y) { setPosition(Vec2{x, y}); }
  [[nodiscard]] float getPositionX() const { return position_.x; }
  [[nodiscard]] float getPositionY() const { return position_.y; }
  void setPositionX(float x) { setPosition(Vec2{x, position_.y}); }
  void setPositionY(float y) { setPosition(Vec2{position_.x, y}); }

  [[nodiscard]] const Vec2& getAnchorPoint() const { return anchorPoint_; }
  [[nodiscard]] const Vec2& getAnchorPointInPoints() const { return anchorPointInPoints_; }
  virtual void setAnchorPoint(const Vec2& anchor);
  /// Layers and scenes place their bottom-left corner at their position.
  void setIgnoreAnchorPointForPosition(bool ignore);
  [[nodiscard]] bool isIgnoreAnchorPointForPosition() const { return ignoreAnchorForPosition_; }

  [[nodiscard]] float getScale() const { return scaleX_; }
  [[nodiscard]] float getScaleX() const { return scaleX_; }
  [[nodiscard]] float getScaleY() const { return scaleY_; }
  virtual void setScale(float scale) { setScale(scale, scale); }
  virtual void setScale(float scaleX, float scaleY);
  virtual void setScaleX(float scaleX) { setScale(scaleX, scaleY_); }
  virtual void setScaleY(float scaleY) { setScale(scaleX_, scaleY); }

  /// Degrees, clockwise positive.
  [[nodiscard]] float getRotation() const { return rotation_; }
  virtual void setRotation(float degrees);
  [[nodiscard]] float getSkewX() const { return skewX_; }
  [[nodiscard]] float getSkewY() const { return skewY_; }
  virtual void setSkewX(float degrees);
  virtual void setSkewY(float degrees);

  [[nodiscard]] const Size& getContentSize() const { return contentSize_; }
  virtual void setContentSize(const Size& size);

  [[nodiscard]] bool isVisible() const { return visible_; }
  virtual void setVisible(bool visible) { visible_ = visible; }

  [[nodiscard]] int getLocalZOrder() const { return localZOrder_; }
  virtual void setLocalZOrder(int z);

  // --- colour and opacity -------------------------------------------------
  [[nodiscard]] uint8_t getOpacity() const { return opacity_; }
  [[nodiscard]] uint8_t getDisplayedOpacity() const { return displayedOpacity_; }
  virtual void setOpacity(uint8_t opacity);
  [[nodiscard]] const Color3B& getColor() const { return color_; }
  [[nodiscard]] const Color3B& getDisplayedColor() const { return displayedColor_; }
  virtual void setColor(const Color3B& color);
  /// With cascading on, children multiply their own values by this node's.
  void setCascadeOpacityEnabled(bool enabled);
  void setCascadeColorEnabled(bool enabled);
  [[nodiscard]] bool isCascadeOpacityEnabled() const { return cascadeOpacity_; }
  [[nodiscard]] bool isCascadeColorEnabled() const { return cascadeColor_; }
  virtual void updateDisplayedOpacity(uint8_t parentOpacity);
  virtual void updateDisplayedColor(const Color3B& parentColor);

  // --- geometry -----------------------------------------------------------
  [[nodiscard]] const AffineTransform& getNodeToParentTransform() const;
  [[nodiscard]] AffineTransform getParentToNodeTransform() const;
  [[nodiscard]] AffineTransform getNodeToWorldTransform() const;
  [[nodiscard]] AffineTransform getWorldToNodeTransform() const;
  [[nodiscard]] Vec2 convertToNodeSpace(const Vec2& worldPoint) const;
  [[nodiscard]] Vec2 convertToWorldSpace(const Vec2& nodePoint) const;
  /// Relative to the anchor point rather than the bottom-left corner.
  [[nodiscard]] Vec2 convertToNodeSpaceAR(const Vec2& worldPoint) const;
  [[nodiscard]] Vec2 convertToWorldSpaceAR(const Vec2& nodePoint) const;
  [[nodiscard]] Vec2 convertTouchToNodeSpace(const Touch& touch) const;
  /// The content rectangle in the parent's coordinates.
  [[nodiscard]] Rect getBoundingBox() const;

  // --- tree ---------------------------------------------------------------
  virtual void addChild(Node* child);
  virtual void addChild(Node* child, int localZOrder);
  virtual void addChild(Node* child, int localZOrder, int tag);
  virtual void addChild(Node* child, int localZOrder, std::string_view name);
  [[nodiscard]] Node* getParent() const { return parent_; }
  /// Children sorted by z-order, then by insertion.
  [[nodiscard]] const std::vector<Node*>& getChildren() const;
  [[nodiscard]] size_t getChildrenCount() const { return children_.size(); }
  [[nodiscard]] Node* getChildByName(std::string_view name) const;
  [[nodiscard]] Node* getChildByTag(int tag) const;
  virtual void removeChild(Node* child, bool cleanup = true);
  void removeChildByTag(int tag, bool cleanup = true);
  void removeChildByName(std::string_view name, bool cleanup = true);
  virtual void removeAllChildrenWithCleanup(bool cleanup);
  void removeAllChildren() { removeAllChildrenWithCleanup(true); }
  void removeFromParentAndCleanup(bool cleanup);
  void removeFromParent() { removeFromParentAndCleanup(true); }
  void reorderChild(Node* child, int localZOrder);
  [[nodiscard]] Scene* getScene() const;
  [[nodiscard]] bool isAncestorOf(const Node* node) const;

  // --- life cycle ---------------------------------------------------------
  /// Called when the node joins a running scene (after its parent's).
  virtual void onEnter();
  virtual void onEnterTransitionDidFinish();
  virtual void onExitTransitionDidStart();
  /// Called when the node leaves a running scene.
  virtual void onExit();
  /// Stops actions and scheduled callbacks, recursively.
  virtual void cleanup();
  [[nodiscard]] bool isRunning() const { return running_; }
  /// Paused explicitly, or not in a running scene: nothing of it advances.
  [[nodiscard]] bool isPaused() const { return paused_ || !running_; }
  void setOnEnterCallback(std::function<void()> callback) { onEnterCallback_ = std::move(callback); }
  void setOnExitCallback(std::function<void()> callback) { onExitCallback_ = std::move(callback); }

  // --- actions and scheduling ---------------------------------------------
  Action* runAction(Action* action);
  void stopAllActions();
  void stopAction(Action* action);
  void stopActionByTag(int tag);
  void stopAllActionsByTag(int tag);
  [[nodiscard]] Action* getActionByTag(int tag) const;
  [[nodiscard]] size_t getNumberOfRunningActions() const;

  /// Per-frame update(dt), called once a frame while the node is running.
  void scheduleUpdate(int priority = 0);
  void unscheduleUpdate();
  virtual void update(float dt);
  /// A repeating callback every `interval` seconds (0 = every frame).
  void schedule(std::function<void(float)> callback, float interval, const std::string& key);
  void scheduleOnce(std::function<void(float)> callback, float delay, const std::string& key);
  void unschedule(const std::string& key);
  [[nodiscard]] bool isScheduled(const std::string& key) const;
  void unscheduleAllCallbacks();
  /// Pauses actions, callbacks and listeners of this node (not its children).
  virtual void pause();
  virtual void resume();

  // --- drawing ------------------------------------------------------------
  /// Visits children with z < 0, draws this node, then visits the rest.
  virtual void visit(Renderer& renderer, const AffineTransform& parentToWorld);
  /// Draws this node alone; `nodeToWorld` maps content points to world points.
  virtual void draw(Renderer& renderer, const AffineTransform& nodeToWorld);

 public:
  Node();

 protected:
  ~Node() override;

  void markTransformDirty() { transformDirty_ = true; }
  void sortChildrenIfNeeded() const;
  /// Hook for subclasses that cache something derived from the content size.
  virtual void onContentSizeChanged() {}

  Scheduler* scheduler_ = nullptr;
  ActionManager* actionManager_ = nullptr;
  EventDispatcher* eventDispatcher_ = nullptr;

 private:
  void insertChild(Node* child, int localZOrder);
  void detachChild(Node* child, size_t index, bool cleanup);

  std::string name_;
  int tag_ = kInvalidTag;
  RefPtr<Ref> userObject_;

  Vec2 position_;
  Vec2 anchorPoint_;
  Vec2 anchorPointInPoints_;
  float scaleX_ = 1.0f;
  float scaleY_ = 1.0f;
  float rotation_ = 0.0f;
  float skewX_ = 0.0f;
  float skewY_ = 0.0f;
  Size contentSize_;
  bool ignoreAnchorForPosition_ = false;
  bool visible_ = true;

  uint8_t opacity_ = 255;
  uint8_t displayedOpacity_ = 255;
  Color3B color_;
  Color3B displayedColor_;
  bool cascadeOpacity_ = false;
  bool cascadeColor_ = false;

  int localZOrder_ = 0;
  uint64_t orderOfArrival_ = 0;
  Node* parent_ = nullptr;               // the parent owns its children
  mutable std::vector<Node*> children_;  // each retained
  mutable bool childrenDirty_ = false;

  mutable AffineTransform transform_;
  mutable bool transformDirty_ = true;

  bool running_ = false;
  bool paused_ = false;
  std::function<void()> onEnterCallback_;
  std::function<void()> onExitCallback_;
};

}  // namespace qw
