#pragma once
// A camera node ("LHCamera"): when active it moves and zooms the game world layer.
//
// [X] loads the common keys and children
// [ ] following, restriction to the game world, look-at, timed and pinch zoom
// (pinchZoomWithScaleDeltaAndCenter does nothing yet): not yet

#include "engine/Geometry.h"
#include "engine/Node.h"
#include "levelkit/LHNodeAnimationProtocol.h"
#include "levelkit/LHNodeProtocol.h"

class LHCamera : public qw::Node, public LHNodeProtocol, public LHNodeAnimationProtocol {
 public:
  [[nodiscard]] static LHCamera* nodeWithDictionary(LHDictionary dict, qw::Node* parent);
  virtual bool initWithDictionary(LHDictionary dict, qw::Node* parent);
  [[nodiscard]] bool isCamera() const override { return true; }
  [[nodiscard]] bool isActive() const { return active_; }
  [[nodiscard]] bool usePinchOrScrollWheelToZoom() const { return zoomOnPinchOrScroll_; }
  // Zooms the game world layer by `delta` around `center` (scene space).
  void pinchZoomWithScaleDeltaAndCenter(float delta, qw::Vec2 center);

  LHCamera() = default;

 private:
  bool active_ = false;
  bool zoomOnPinchOrScroll_ = false;
};
