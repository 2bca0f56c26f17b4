/*
 * Builds a node's keyframe animations from its dictionary, owns them, and advances the active one
 * by the director's frame time on each drawing pass. Play, pause and restart act through the
 * active pointer, which borrows from the owned list and may be null.
 */
#include "levelkit/LHNodeAnimationProtocol.h"

#include "engine/Director.h"
#include "engine/Log.h"
#include "engine/Node.h"
#include "levelkit/LHAnimation.h"

LHNodeAnimationProtocol::LHNodeAnimationProtocol() = default;

LHNodeAnimationProtocol::~LHNodeAnimationProtocol() {
  // Animations are reference-counted and may outlive this node, so each is detached before the
  // list lets go of it.
  for (const qw::RefPtr<LHAnimation>& animation : animations_) animation->detachFromNode();
}

qw::Node* LHNodeAnimationProtocol::animatedNode() const {
  // The cross-cast needs the complete object, so it waits for the first request instead of running
  // in the constructor.
  if (!node_) node_ = dynamic_cast<qw::Node*>(const_cast<LHNodeAnimationProtocol*>(this));
  return node_;
}

void LHNodeAnimationProtocol::setActiveAnimation(LHAnimation* animation) {
  activeAnimation_ = animation;
  if (animation) animation->setAnimating(true);
}

LHAnimation* LHNodeAnimationProtocol::getAnimationWithName(const std::string& name) const {
  for (const qw::RefPtr<LHAnimation>& animation : animations_) {
    if (animation->name() == name) return animation.get();
  }
  return nullptr;
}

void LHNodeAnimationProtocol::createAnimationsFromDictionary(LHDictionary dict) {
  const LHArray entries = dict.arrayForKey("animations");
  for (std::size_t i = 0; i < entries.count(); ++i) {
    LHAnimation* animation = LHAnimation::createWithDictionary(entries.dictAtIndex(i), this);
    // An entry that yields no animation is skipped, so positions in the list may differ from those
    // in the file.
    if (!animation) continue;
    animations_.emplace_back(animation);
    if (animation->isActive()) setActiveAnimation(animation);
  }
}

void LHNodeAnimationProtocol::visitActiveAnimation() {
  if (!activeAnimation_) return;
  const qw::Director& director = qw::Director::getInstance();
  // No delta is passed on while paused, so a pause adds nothing to the animation's time.
  if (director.isPaused()) return;
  activeAnimation_->updateTimeWithDelta(director.getDeltaTime());
}

bool LHNodeAnimationProtocol::setActiveAnimationWithName(const std::string& name) {
  LHAnimation* animation = getAnimationWithName(name);
  if (!animation) {
    const qw::Node* node = animatedNode();
    qw::logToStandardOutput("WARNING: node %s has no animation named %s; its animation is unchanged.",
                            node ? node->getName().c_str() : "", name.c_str());
    return false;
  }
  animation->restart();
  animation->setActive(true);
  return true;
}

void LHNodeAnimationProtocol::playActiveAnimation() {
  if (activeAnimation_) activeAnimation_->setAnimating(true);
}

void LHNodeAnimationProtocol::pauseActiveAnimation() {
  if (activeAnimation_) activeAnimation_->setAnimating(false);
}

void LHNodeAnimationProtocol::restartActiveAnimation() {
  if (activeAnimation_) activeAnimation_->restart();
}
