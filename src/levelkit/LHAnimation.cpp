/*
 * Plays a keyframe animation on a node: it reads the animation from a dictionary, keeps its time
 * and pass count, and hands the time to the properties, which pose the node. Playing and seeking
 * both go through setCurrentTime, which poses first and then decides whether a pass or the whole
 * animation has ended and tells the scene. The posing of a bone tree and the conversion of
 * keyframe points to node positions are here too. Once detachFromNode has cleared the node, time
 * updates no longer pose anything.
 */
#include "levelkit/LHAnimation.h"

#include <algorithm>
#include <cmath>

#include "engine/Log.h"
#include "levelkit/LHAnimationProperty.h"
#include "levelkit/LHBone.h"
#include "levelkit/LHBoneFrame.h"
#include "levelkit/LHNodeAnimationProtocol.h"
#include "levelkit/LHNodeProtocol.h"
#include "levelkit/LHScene.h"

namespace {

// Steps of the frame time add up in double; a pass must not end one frame
// early or late because sixty sixtieths came to 1.0000000000000002.
constexpr double kTimeTolerance = 1e-9;

constexpr const char* kRootBoneName = "__rootBone__";

bool isLayerOrScene(const qw::Node* node) {
  const LHNodeProtocol* protocol = LHGetNodeProtocol(node);
  if (!protocol) return dynamic_cast<const qw::Scene*>(node) != nullptr;
  return protocol->isScene() || protocol->isGameWorldNode() || protocol->isUINode() ||
         protocol->isBackUINode();
}

double lerp(double from, double to, double unit) { return from + (to - from) * unit; }

}  // namespace

LHAnimation::LHAnimation() = default;
LHAnimation::~LHAnimation() = default;

LHAnimation* LHAnimation::createWithDictionary(LHDictionary dict, LHNodeAnimationProtocol* node) {
  return qw::createAutoreleasedWith<LHAnimation>(
      [&](LHAnimation& animation) { return animation.initWithDictionary(dict, node); });
}

// Fails only without a node: an animation that cannot play still loads its properties and returns
// true. One loaded as active gets its flags set here, but registering it with the node is left to
// setActive.
bool LHAnimation::initWithDictionary(LHDictionary dict, LHNodeAnimationProtocol* node) {
  if (!node) return false;
  protocol_ = node;
  node_ = node->animatedNode();
  repetitions_ = dict.intForKey("repetitions");
  totalFrames_ = dict.floatForKey("totalFrames");
  name_ = dict.stringForKey("name");
  active_ = dict.boolForKey("active");
  fps_ = dict.floatForKey("fps");
  const char* nodeName = node_ ? node_->getName().c_str() : "";

  playable_ = std::isfinite(fps_) && fps_ > 0.0f && std::isfinite(totalFrames_) && totalFrames_ > 0.0f;
  if (!playable_) {
    qw::logToStandardOutput(
        "WARNING: animation %s of node %s lasts %g frames at %g frames per second; it is not played.",
        name_.c_str(), nodeName, static_cast<double>(totalFrames_), static_cast<double>(fps_));
    active_ = false;
  }
  if (repetitions_ < 0) {
    qw::logToStandardOutput("WARNING: animation %s of node %s asks for %d repetitions; it plays once.",
                            name_.c_str(), nodeName, repetitions_);
    repetitions_ = 1;
  }

  for (const auto& [label, value] : dict.dictForKey("properties")) {
    (void)label;
    if (!value.isMap()) continue;
    properties_.push_back(LHAnimationProperty::createWithDictionary(value.asValueMap(), this));
  }
  if (active_) {
    restart();
    animating_ = true;
  }
  passes_ = 0;
  return true;
}

// An unplayable animation stays inactive whatever is asked. Deactivating clears the node's active
// animation only if it is this one, so it cannot stop another that has taken its place.
void LHAnimation::setActive(bool active) {
  active_ = active && playable_;
  if (!protocol_) return;
  if (active_) {
    protocol_->setActiveAnimation(this);
  } else if (protocol_->getActiveAnimation() == this) {
    protocol_->setActiveAnimation(nullptr);
  }
}

double LHAnimation::totalTime() const { return playable_ ? totalFrames_ * (1.0 / fps_) : 0.0; }

double LHAnimation::currentFrame() const { return playable_ ? currentTime_ / (1.0 / fps_) : 0.0; }

// Seeking takes the same path as playing, so while animating, a frame past the end finishes a
// pass: with 30 frames at 30 per second, frame 31 does.
void LHAnimation::setCurrentFrame(double frame) {
  if (playable_) updateTimeWithValue(frame * (1.0 / fps_));
}

void LHAnimation::updateTimeWithDelta(double delta) {
  if (animating_) setCurrentTime(currentTime_ + delta);
}

void LHAnimation::restart() {
  resetOneShotFrames();
  currentTime_ = 0.0;
  passes_ = 0;
}

void LHAnimation::resetOneShotFramesStartingFromFrameNumber(int frameNumber) {
  for (const std::unique_ptr<LHAnimationProperty>& property : properties_) {
    property->resetOneShotFramesStartingFromFrameNumber(frameNumber);
    for (LHAnimationProperty* subproperty : property->allSubproperties()) {
      subproperty->resetOneShotFramesStartingFromFrameNumber(frameNumber);
    }
  }
}

// With 2 repetitions, passes_ 0 and 1 still play and 2 is finished; 0 repetitions never finish. A
// halted animation does not count as finished, so it can still be posed by seeking.
bool LHAnimation::finishedAllRepetitions() const {
  return repetitions_ != 0 && animating_ && passes_ >= repetitions_;
}

LHScene* LHAnimation::scene() {
  if (!scene_ && node_) scene_ = LHScene::findScene(node_);
  return scene_.get();
}

void LHAnimation::setCurrentTime(double time) {
  if (!playable_ || !std::isfinite(time)) return;
  // The scene's handlers may remove the node, and with it this animation.
  const qw::RefPtr<LHAnimation> alive(this);
  currentTime_ = time;
  // Must precede the count below: once the last pass is counted, animateNodeToTime returns at once
  // and the node would miss its final pose.
  animateNodeToTime(currentTime_);
  if (currentTime_ > totalTime() + kTimeTolerance && animating_) {
    // The cap keeps the counter from growing for ever; with 0 repetitions it stops at 1.
    if (passes_ < repetitions_ + 1) ++passes_;
    if (!finishedAllRepetitions()) {
      // Any time beyond the end is dropped, not carried into the next pass. Time and shown marks
      // are reset before the scene is told, so its handler meets an animation ready to play again.
      currentTime_ = 0.0;
      resetOneShotFrames();
      if (LHScene* handler = scene()) handler->didFinishedRepetitionOnAnimation(this);
    } else {
      // Cleared before the scene is told, so an animation that the handler makes active is not
      // cleared afterwards.
      if (protocol_ && protocol_->getActiveAnimation() == this) protocol_->setActiveAnimation(nullptr);
      if (LHScene* handler = scene()) handler->didFinishedPlayingAnimation(this);
    }
  }
  previousTime_ = currentTime_;
}

// Properties run last to first, each after its own subproperties, so where two set the same thing
// on a node, the one listed first wins. Only the upper end of the time is limited: 1.02 s of a 1 s
// animation poses as 1 s.
void LHAnimation::animateNodeToTime(double time) {
  if (finishedAllRepetitions() || !node_) return;
  time = std::min(time, totalTime());
  for (auto it = properties_.rbegin(); it != properties_.rend(); ++it) {
    for (LHAnimationProperty* subproperty : (*it)->allSubproperties()) subproperty->animateToTime(time);
    (*it)->animateToTime(time);
  }
}

void LHAnimation::detachFromNode() {
  protocol_ = nullptr;
  node_ = nullptr;
}

// Flips y, which points down in keyframes. For the point (100, 50), a camera in a 480x320 scene
// gives (240 - 100, -160 + 50) = (140, -110); a node in a layer with design height 320 and no
// offset gives (100, 270); a child of a 200x100 parent gives (200, 0).
qw::Vec2 LHAnimation::nodePositionForFramePoint(const qw::Node& node, double x, double y) {
  const LHScene* scene = LHScene::findScene(&node);
  const LHNodeProtocol* protocol = LHGetNodeProtocol(&node);
  if (protocol && protocol->isCamera()) {
    const qw::Size size = scene ? scene->getContentSize() : qw::Size{};
    return {static_cast<float>(size.width * 0.5 - x), static_cast<float>(-size.height * 0.5 + y)};
  }
  const qw::Node* parent = node.getParent();
  if (!parent || isLayerOrScene(parent)) {
    const qw::Vec2 offset = scene ? scene->getDesignOffset() : qw::Vec2{};
    const double height = parent && scene ? scene->getDesignResolutionSize().height : 0.0;
    return {static_cast<float>(x + offset.x), static_cast<float>(-y + offset.y + height)};
  }
  const qw::Size size = parent->getContentSize();
  return {static_cast<float>(x + size.width / 2.0), static_cast<float>(-y + size.height / 2.0)};
}

// A bone is posed only if both keyframes name it, or `begin` does when there is no `end`;
// otherwise it keeps its pose. Rigid bones are turned but not moved, while the root is always
// moved.
void LHAnimation::animateRootBonesToTime(double time, const LHBoneFrame* begin, const LHBoneFrame* end,
                                         qw::Node* node) {
  auto* root = dynamic_cast<LHBone*>(node);
  if (!root || !root->isRoot() || !begin) return;
  const std::vector<qw::RefPtr<LHBone>> bones = root->getChildrenOfType<LHBone>();

  // Rotation first: a bone's carried nodes are placed from its angle.
  const auto pose = [](LHBone& bone, const LHBoneFrameInfo& from, const LHBoneFrameInfo* to, double unit,
                       bool move) {
    const double rotation =
        to ? from.rotation() + LHShortestTurn(from.rotation(), to->rotation()) * unit : from.rotation();
    bone.setRotation(static_cast<float>(rotation));
    if (!move) return;
    const qw::Vec2 a = from.position();
    const qw::Vec2 b = to ? to->position() : a;
    bone.setPosition(nodePositionForFramePoint(bone, lerp(a.x, b.x, unit), lerp(a.y, b.y, unit)));
  };

  // Share of the way between the keyframes: at 60 frames per second, frames 30 and 60 lie at 0.5 s
  // and 1 s, so 0.75 s gives 0.5. Keyframes at the same time give 0 instead of a division by zero.
  double unit = 0.0;
  if (end) {
    const double beginTime = timeOfFrame(begin->frameNumber());
    const double endTime = timeOfFrame(end->frameNumber());
    unit = endTime > beginTime ? (time - beginTime) / (endTime - beginTime) : 0.0;
  }
  // Each bone change would place the carried nodes of its whole subtree;
  // once for the finished pose gives the same places at a fraction of the cost.
  root->setDefersCarriedNodes(true);
  for (const qw::RefPtr<LHBone>& bone : bones) bone->setDefersCarriedNodes(true);
  const LHBoneFrameInfo* rootFrom = begin->boneFrameInfoForBoneNamed(kRootBoneName);
  const LHBoneFrameInfo* rootTo = end ? end->boneFrameInfoForBoneNamed(kRootBoneName) : nullptr;
  if (rootFrom && (!end || rootTo)) pose(*root, *rootFrom, rootTo, unit, true);
  for (const qw::RefPtr<LHBone>& bone : bones) {
    const LHBoneFrameInfo* from = begin->boneFrameInfoForBoneNamed(bone->getName());
    const LHBoneFrameInfo* to = end ? end->boneFrameInfoForBoneNamed(bone->getName()) : nullptr;
    if (from && (!end || to)) pose(*bone, *from, to, unit, !bone->getIsRigid());
  }
  // Undoes the deferral for the same bones that got it above; a return added in between would
  // leave them deferring.
  root->setDefersCarriedNodes(false);
  for (const qw::RefPtr<LHBone>& bone : bones) bone->setDefersCarriedNodes(false);
  root->transformConnectedSprites();
}
