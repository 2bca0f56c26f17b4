#pragma once
// A camera node ("LHCamera"). It draws nothing: while active it moves and
// scales the game world layer so that a point, or a node it follows, is in
// view. Its own position is the game world layer's position it asks for.
//
// [X] following a node (with a look-ahead lead, an offset and locked axes),
//     keeping the view inside the game world rectangle
// [X] zoom: at load ("zoomValue"), timed, by pinch or mouse wheel, never
//     below the minimum zoom
// [X] gliding to look at a point or a node, and back
// [X] a followed node that leaves the level is let go with a message; the
//     view stays where it was
// Timed moves run on the director's clock (seconds of frame time), so they
// are the same on every headless run.

#include <string>

#include "engine/Geometry.h"
#include "engine/Node.h"
#include "engine/Ref.h"
#include "levelkit/LHFollowedNode.h"
#include "levelkit/LHNodeAnimationProtocol.h"
#include "levelkit/LHNodeProtocol.h"

class LHCamera : public qw::Node, public LHNodeProtocol, public LHNodeAnimationProtocol {
 public:
  [[nodiscard]] static LHCamera* nodeWithDictionary(LHDictionary dict, qw::Node* parent);
  [[nodiscard]] static bool isLHCamera(const qw::Node* node);
  virtual bool initWithDictionary(LHDictionary dict, qw::Node* parent);
  [[nodiscard]] bool isCamera() const override { return true; }

  [[nodiscard]] bool isActive() const { return active_; }
  // Only one camera of the scene is active afterwards: this one, if `active`.
  void setActive(bool active);
  void resetActiveState() { active_ = false; }

  [[nodiscard]] qw::Node* followedNode();
  void followNode(qw::Node* node);
  [[nodiscard]] bool restrictedToGameWorld() const { return restricted_; }
  void setRestrictedToGameWorld(bool restricted) { restricted_ = restricted; }
  [[nodiscard]] qw::Vec2 getOffsetUnit() const { return offset_; }
  void setOffsetUnit(qw::Vec2 offset) { offset_ = offset; }
  [[nodiscard]] qw::Size getImportantAreaUnit() const { return importantArea_; }
  void setImportantAreaUnit(qw::Size area) { importantArea_ = area; }
  [[nodiscard]] bool getLockX() const { return lockX_; }
  void setLockX(bool lock) { lockX_ = lock; }
  [[nodiscard]] bool getLockY() const { return lockY_; }
  void setLockY(bool lock) { lockY_ = lock; }
  [[nodiscard]] bool getSmoothMovement() const { return smoothMovement_; }
  void setSmoothMovement(bool smooth) { smoothMovement_ = smooth; }
  [[nodiscard]] bool usePinchOrScrollWheelToZoom() const { return zoomOnPinchOrScroll_; }
  void setUsePinchOrScrollWheelToZoom(bool use) { zoomOnPinchOrScroll_ = use; }
  [[nodiscard]] float getMinimumZoom() const { return minimumZoom_; }

  // The game world layer's scale.
  [[nodiscard]] float getZoomValue() const;
  void setZoomValue(float zoom);
  void zoomByValueInSeconds(float delta, float seconds);
  void zoomToValueInSeconds(float value, float seconds);

  void lookAtPositionInSeconds(qw::Vec2 point, float seconds);
  void lookAtNodeInSeconds(qw::Node* node, float seconds);
  void resetLookAt() { resetLookAtInSeconds(0.0f); }
  void resetLookAtInSeconds(float seconds);
  [[nodiscard]] bool isLookingAt() const { return looking_; }

  // Zooms by `delta` around `center` (scene space), keeping that point
  // under the fingers.
  void pinchZoomWithScaleDeltaAndCenter(float delta, qw::Vec2 center);

  // The game world layer position that shows `position` as the camera would:
  // following, looking, then kept inside the game world when restricted.
  [[nodiscard]] qw::Vec2 transformToRestrictivePosition(qw::Vec2 position);

  void setPosition(const qw::Vec2& position) override;
  using qw::Node::setPosition;
  void visit(qw::Renderer& renderer, const qw::AffineTransform& parentToWorld) override;
  [[nodiscard]] bool wasVisited() const { return visited_; }

  LHCamera() = default;

 private:
  // One timed move: start on the director's clock and length in seconds.
  struct Timing {
    double start = 0.0;
    double duration = 0.0;
    [[nodiscard]] double progress() const;
  };
  [[nodiscard]] Timing startTiming(float seconds, const char* what) const;
  void frameStep();
  void updateLookAhead(qw::Node& followed);
  void setSceneView();
  [[nodiscard]] qw::Node* gameWorld() const;
  [[nodiscard]] qw::Size sceneSize() const;
  [[nodiscard]] qw::Vec2 positionInGameWorld(const qw::Node& node) const;

  bool active_ = false;
  bool restricted_ = false;
  LHFollowedNode followed_;
  bool zoomOnPinchOrScroll_ = false;
  bool visited_ = false;
  qw::Vec2 offset_;
  qw::Size importantArea_;
  qw::Vec2 previousFollowedPosition_;
  qw::Vec2 previousMovement_;
  qw::Vec2 lookAheadLead_;
  qw::Vec2 lookAheadTarget_;
  // +1 while the followed node heads right (up), -1 while it heads left (down).
  float headingX_ = 1.0f;
  float headingY_ = 1.0f;
  bool movingX_ = false;
  bool movingY_ = false;
  bool lockX_ = false;
  bool lockY_ = false;
  bool smoothMovement_ = false;
  bool zooming_ = false;
  float zoomStart_ = 1.0f;
  float zoomTarget_ = 1.0f;
  Timing zoomTiming_;
  float minimumZoom_ = 0.01f;
  float pendingZoom_ = 0.0f;  // a zoom asked for while the level loads (the layer refuses it then)
  qw::Vec2 unclampedPosition_;
  qw::Vec2 currentCenter_;
  bool looking_ = false;
  bool resetting_ = false;
  qw::Vec2 lookAtTarget_;
  qw::WeakPtr<qw::Node> lookAtNode_;
  qw::Vec2 lookAtStart_;
  Timing lookAtTiming_;
};
