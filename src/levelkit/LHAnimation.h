#pragma once
// A keyframe animation of a node: named, with a length in frames, a rate, a
// number of passes (0: for ever) and its animated properties.
//
// Timing. The node's active animation gets the engine's frame time on every
// drawing pass that reaches the node. A pass ends at the first update whose
// time exceeds the total time (the node shown at the total time); the time
// then starts again from 0 and the scene hears
// didFinishedRepetitionOnAnimation, or, after the last pass,
// didFinishedPlayingAnimation, and the animation stops being the node's
// active one. Time is kept in double precision and compared with a small
// tolerance, so sixty steps of 1/60 s make exactly one second.
//
// An animation with a rate or a length that is not a positive finite number
// is kept (it can be found by name) but never plays; loading says so.

#include <memory>
#include <string>
#include <vector>

#include "engine/Geometry.h"
#include "engine/Node.h"
#include "engine/Ref.h"
#include "levelkit/LHDictionary.h"

class LHAnimationProperty;
class LHBoneFrame;
class LHFrame;
class LHNodeAnimationProtocol;
class LHScene;

class LHAnimation : public qw::Ref {
 public:
  // The animation of `dict` for `node` (shared), or none without a node.
  [[nodiscard]] static LHAnimation* createWithDictionary(LHDictionary dict, LHNodeAnimationProtocol* node);
  bool initWithDictionary(LHDictionary dict, LHNodeAnimationProtocol* node);

  [[nodiscard]] const std::string& name() const { return name_; }
  [[nodiscard]] LHNodeAnimationProtocol* node() const { return protocol_; }
  [[nodiscard]] qw::Node* animatedNode() const { return node_; }
  [[nodiscard]] bool isActive() const { return active_; }
  // Makes it the node's active animation, or clears that when false.
  void setActive(bool active);
  [[nodiscard]] int repetitions() const { return repetitions_; }
  [[nodiscard]] int passesDone() const { return passes_; }
  [[nodiscard]] float totalFrames() const { return totalFrames_; }
  [[nodiscard]] float fps() const { return fps_; }
  [[nodiscard]] bool isPlayable() const { return playable_; }
  [[nodiscard]] double totalTime() const;
  [[nodiscard]] double currentTime() const { return currentTime_; }
  [[nodiscard]] double currentFrame() const;
  void setCurrentFrame(double frame);
  void updateTimeWithValue(double time) { setCurrentTime(time); }
  // Advances the time only while animating.
  void updateTimeWithDelta(double delta);
  // Back to the start with every pass to play again (it does not make the
  // animation active).
  void restart();
  void setAnimating(bool animating) { animating_ = animating; }
  [[nodiscard]] bool animating() const { return animating_; }
  void resetOneShotFrames() { resetOneShotFramesStartingFromFrameNumber(0); }
  void resetOneShotFramesStartingFromFrameNumber(int frameNumber);

  [[nodiscard]] const std::vector<std::unique_ptr<LHAnimationProperty>>& properties() const {
    return properties_;
  }
  // Seconds from the start to a keyframe.
  [[nodiscard]] double timeOfFrame(int frameNumber) const { return frameNumber * (1.0 / fps_); }

  // The root-bone row of the property kinds: poses every bone under the root
  // bone `node` by name between two bone keyframes (or at `begin` alone).
  void animateRootBonesToTime(double time, const LHBoneFrame* begin, const LHBoneFrame* end, qw::Node* node);

  // A keyframe point (points, y downward) as a position of `node`: from the
  // top-left of the design area for nodes directly in a layer or the scene,
  // from the parent's centre for nested nodes; for a camera, the position of
  // the game world layer that centres the view on that point.
  [[nodiscard]] static qw::Vec2 nodePositionForFramePoint(const qw::Node& node, double x, double y);

  LHAnimation();

 protected:
  ~LHAnimation() override;

 private:
  friend class LHNodeAnimationProtocol;
  void setCurrentTime(double time);
  void animateNodeToTime(double time);
  // The node is being destroyed: the animation may outlive it.
  void detachFromNode();
  [[nodiscard]] bool finishedAllRepetitions() const;
  [[nodiscard]] LHScene* scene();

  LHNodeAnimationProtocol* protocol_ = nullptr;  // the node owns its animations
  qw::Node* node_ = nullptr;                     // the same node, as an engine node
  int repetitions_ = 0;
  float totalFrames_ = 0.0f;
  std::string name_;
  bool active_ = false;
  float fps_ = 0.0f;
  bool playable_ = false;
  std::vector<std::unique_ptr<LHAnimationProperty>> properties_;
  int passes_ = 0;
  double currentTime_ = 0.0;
  double previousTime_ = 0.0;
  bool animating_ = false;
  qw::WeakPtr<LHScene> scene_;
};
