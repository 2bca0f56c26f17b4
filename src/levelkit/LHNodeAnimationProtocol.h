#pragma once
// The keyframe animations a node carries, one of them active.
//
// [X] the hooks the node classes call: reading "animations" at load and
//     advancing the active animation on every drawing pass
// [ ] reading and playing keyframe animations: not yet, so no node has an
//     animation and the hooks do nothing

#include <string>

#include "levelkit/LHDictionary.h"

class LHAnimation;

class LHNodeAnimationProtocol {
 public:
  virtual ~LHNodeAnimationProtocol() = default;
  virtual void setActiveAnimation(LHAnimation* animation) { activeAnimation_ = animation; }
  [[nodiscard]] virtual LHAnimation* getAnimationWithName(const std::string& name) const;
  virtual void createAnimationsFromDictionary(LHDictionary dict);
  // Called on every drawing pass that reaches the node, before its own drawing.
  virtual void visitActiveAnimation() {}
  [[nodiscard]] LHAnimation* getActiveAnimation() const { return activeAnimation_; }

 protected:
  LHNodeAnimationProtocol() = default;

 private:
  LHAnimation* activeAnimation_ = nullptr;  // one of the node's own animations
};
