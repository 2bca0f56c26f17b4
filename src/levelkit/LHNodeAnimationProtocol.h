#pragma once
// The keyframe animations a node carries, one of them active.
//
// [X] reading "animations" at load; the last one marked active is the
//     active one and starts playing
// [X] advancing the active animation on every drawing pass that reaches the
//     node (also while the node itself is hidden), unless the engine is paused
// [X] play, pause and restart of the active animation, and choosing the
//     active one by name

#include <string>
#include <vector>

#include "engine/Ref.h"
#include "levelkit/LHDictionary.h"

namespace qw {
class Node;
}
class LHAnimation;

class LHNodeAnimationProtocol {
 public:
  virtual ~LHNodeAnimationProtocol();
  LHNodeAnimationProtocol(const LHNodeAnimationProtocol&) = delete;
  LHNodeAnimationProtocol& operator=(const LHNodeAnimationProtocol&) = delete;

  // Makes `animation` (one of the node's) the active one and sets it
  // animating; none clears the active animation.
  virtual void setActiveAnimation(LHAnimation* animation);
  // The first animation with exactly that name, or none.
  [[nodiscard]] virtual LHAnimation* getAnimationWithName(const std::string& name) const;
  virtual void createAnimationsFromDictionary(LHDictionary dict);
  // Called on every drawing pass that reaches the node, before its own drawing.
  virtual void visitActiveAnimation();
  [[nodiscard]] LHAnimation* getActiveAnimation() const { return activeAnimation_; }
  [[nodiscard]] const std::vector<qw::RefPtr<LHAnimation>>& getAnimations() const { return animations_; }

  // The animation named `name` becomes the active one, restarted and playing.
  // A name the node does not have logs a message and changes nothing.
  bool setActiveAnimationWithName(const std::string& name);
  // Resume, hold and rewind the active animation (nothing without one).
  void playActiveAnimation();
  void pauseActiveAnimation();
  void restartActiveAnimation();

  // The engine node that carries this protocol.
  [[nodiscard]] qw::Node* animatedNode() const;

 protected:
  LHNodeAnimationProtocol();

 private:
  std::vector<qw::RefPtr<LHAnimation>> animations_;
  LHAnimation* activeAnimation_ = nullptr;  // one of animations_
  mutable qw::Node* node_ = nullptr;        // found once
};
