/*
 * Turns the property dictionaries of an animation into objects that write positions, rotations,
 * scales, opacities or sprite frames to nodes at a given time. Loading picks the class by type
 * name, then builds the subproperties, then the keyframes, and checks these last. On an update, a
 * per-uuid property finds the keyframes around the time that hold a value for the node, and its
 * apply blends them and sets the result. The children kinds do this for the nodes below the
 * animated one, but leave a node with its own subproperty to that subproperty. The checks only log
 * warnings and remove nothing.
 */
#include "levelkit/LHAnimationProperty.h"

#include <cmath>
#include <set>
#include <string_view>

#include "engine/Log.h"
#include "engine/SpriteFrameCache.h"
#include "levelkit/LHAnimation.h"
#include "levelkit/LHNodeAnimationProtocol.h"
#include "levelkit/LHNodeProtocol.h"
#include "levelkit/LHRootBoneProperty.h"
#include "levelkit/LHSprite.h"
#include "levelkit/LHSubtree.h"
#include "levelkit/LHUtils.h"

namespace {

template <class T>
std::unique_ptr<LHAnimationProperty> makeProperty() {
  return std::unique_ptr<LHAnimationProperty>(new T());
}

using PropertyMaker = std::unique_ptr<LHAnimationProperty> (*)();

struct PropertyKind {
  std::string_view type;
  PropertyMaker make;
};

// Each name must equal the "type" text of the dictionary exactly. A new kind needs a row here, or
// its dictionaries produce the plain base property.
const PropertyKind kPropertyKinds[] = {
    {"LHPositionProperty", &makeProperty<LHPositionProperty>},
    {"LHChildrenPositionsProperty", &makeProperty<LHChildrenPositionsProperty>},
    {"LHRotationProperty", &makeProperty<LHRotationProperty>},
    {"LHChildrenRotationsProperty", &makeProperty<LHChildrenRotationsProperty>},
    {"LHScaleProperty", &makeProperty<LHScaleProperty>},
    {"LHChildrenScalesProperty", &makeProperty<LHChildrenScalesProperty>},
    {"LHOpacityProperty", &makeProperty<LHOpacityProperty>},
    {"LHChildrenOpacitiesProperty", &makeProperty<LHChildrenOpacitiesProperty>},
    {"LHSpriteFrameProperty", &makeProperty<LHSpriteFrameProperty>},
    {"LHRootBoneProperty", &makeProperty<LHRootBoneProperty>},
};

// Returns a reference, so the answer for a node without the protocol is a static string that
// outlives the call.
const std::string& uuidOf(const qw::Node& node) {
  static const std::string none;
  const LHNodeProtocol* protocol = LHGetNodeProtocol(&node);
  return protocol ? protocol->getUuid() : none;
}

double lerp(double from, double to, double unit) { return from + (to - from) * unit; }

}  // namespace

// The signed turn from `begin` to `end`, at least -180 and below 180. From 350 to 10: -340 + 540 =
// 200, minus 180 is 20, so the turn crosses zero instead of going back 340. The inner fmod stays
// above -360, so adding 540 keeps the outer one from going negative. An exact half turn comes out
// as -180.
double LHShortestTurn(double begin, double end) {
  return std::fmod(std::fmod(end - begin, 360.0) + 540.0, 360.0) - 180.0;
}

// --- base ---------------------------------------------------------------------------------

LHAnimationProperty::~LHAnimationProperty() = default;

std::unique_ptr<LHAnimationProperty> LHAnimationProperty::createWithDictionary(LHDictionary dict,
                                                                               LHAnimation* animation) {
  const std::string& type = dict.stringForKey("type");
  std::unique_ptr<LHAnimationProperty> property;
  for (const PropertyKind& kind : kPropertyKinds) {
    if (kind.type == type) property = kind.make();
  }
  // An unknown type still gives an object, so the caller can store and walk the result without a
  // null check.
  if (!property) property.reset(new LHAnimationProperty());
  property->initWithDictionary(dict, animation);
  return property;
}

// Sets animation_ first because targetNode and describe read it during the rest of the loading.
// Subproperties go one level deep: a subproperty ignores any such entry of its own.
bool LHAnimationProperty::initWithDictionary(LHDictionary dict, LHAnimation* animation) {
  animation_ = animation;
  if (const LHDictionary subproperties = dict.dictForKey("subproperties");
      subproperties && !isSubproperty()) {
    const qw::Node* animated = animation ? animation->animatedNode() : nullptr;
    const LHNodeProtocol* protocol = LHGetNodeProtocol(animated);
    for (const auto& [uuid, entry] : subproperties) {
      qw::Node* descendant = protocol ? protocol->getChildNodeWithUUID(uuid.str()) : nullptr;
      std::unique_ptr<LHAnimationProperty> subproperty;
      if (descendant && dynamic_cast<LHNodeAnimationProtocol*>(descendant)) {
        subproperty = newSubpropertyForNode(descendant);
      }
      // Empty when no descendant has the uuid, when that descendant cannot be animated, or when
      // this kind makes no subproperties. Only this entry is skipped.
      if (!subproperty) {
        qw::logToStandardOutput(
            "WARNING: %s: its subproperty for uuid %s names no animated node below it; it is skipped.",
            describe().c_str(), uuid.c_str());
        continue;
      }
      // Must come before initWithDictionary, whose final validate asks for the target node;
      // unbound, the subproperty would be checked against the animated node instead of the
      // descendant.
      subproperty->bindToParent(this, descendant);
      subproperty->initWithDictionary(LHDictionary::fromValue(&entry), animation);
      addSubproperty(uuid.str(), std::move(subproperty));
    }
  }
  const LHArray frames = dict.arrayForKey("Frames");
  for (std::size_t i = 0; i < frames.count(); ++i) {
    qw::RefPtr<LHFrame> frame = newFrame();
    if (!frame) break;
    frame->initWithDictionary(frames.dictAtIndex(i), this);
    addKeyFrame(frame.get());
  }
  // With no keyframes there is nothing to check, so a property that only has subproperties causes
  // no warnings of its own.
  if (!keyFrames_.empty()) validate();
  return true;
}

std::unique_ptr<LHAnimationProperty> LHAnimationProperty::newSubpropertyForNode(qw::Node* node) {
  (void)node;
  qw::logToStandardOutput("SUBCLASSERS NEED TO IMPLEMENT newSubpropertyForNode");
  return nullptr;
}

void LHAnimationProperty::bindToParent(LHAnimationProperty* parent, qw::Node* node) {
  parent_ = parent;
  subpropertyNode_ = node;
}

// Ignores the same frame object added twice, but keeps two different frames with equal numbers.
// Frames stay in the order they are added.
void LHAnimationProperty::addKeyFrame(LHFrame* frame) {
  if (!frame) return;
  for (const qw::RefPtr<LHFrame>& existing : keyFrames_) {
    if (existing.get() == frame) return;
  }
  keyFrames_.emplace_back(frame);
}

// The map is created with the first subproperty, so its readers must allow for none. A second one
// for the same uuid replaces and destroys the first.
void LHAnimationProperty::addSubproperty(const std::string& uuid,
                                         std::unique_ptr<LHAnimationProperty> subproperty) {
  if (!subproperty) return;
  if (!subproperties_)
    subproperties_ = std::make_unique<std::map<std::string, std::unique_ptr<LHAnimationProperty>>>();
  subproperties_->insert_or_assign(uuid, std::move(subproperty));
}

void LHAnimationProperty::removeSubproperty(const std::string& uuid) {
  if (subproperties_) subproperties_->erase(uuid);
}

// The pointers stay owned by the map and are valid only until their entry is removed or replaced.
// They come in uuid order, since the map is sorted.
std::vector<LHAnimationProperty*> LHAnimationProperty::allSubproperties() const {
  std::vector<LHAnimationProperty*> all;
  if (!subproperties_) return all;
  all.reserve(subproperties_->size());
  for (const auto& [uuid, subproperty] : *subproperties_) all.push_back(subproperty.get());
  return all;
}

LHAnimationProperty* LHAnimationProperty::subpropertyForUUID(const std::string& uuid) const {
  if (!subproperties_) return nullptr;
  const auto it = subproperties_->find(uuid);
  return it == subproperties_->end() ? nullptr : it->second.get();
}

// Frames before the number keep their mark: from 30 on, frames 30 and 45 can be shown again and 15
// cannot. Subproperties are not reached from here; LHAnimation resets them itself.
void LHAnimationProperty::resetOneShotFramesStartingFromFrameNumber(int frameNumber) {
  for (const qw::RefPtr<LHFrame>& frame : keyFrames_) {
    if (frame->frameNumber() >= frameNumber) frame->setWasShot(false);
  }
}

// A subproperty answers with its bound node alone, even if that is null; it never falls back to
// the animated node.
qw::Node* LHAnimationProperty::targetNode() const {
  if (parent_) return subpropertyNode_.get();
  return animation_ ? animation_->animatedNode() : nullptr;
}

double LHAnimationProperty::frameTime(const LHFrame& frame) const {
  return animation_ ? animation_->timeOfFrame(frame.frameNumber()) : 0.0;
}

std::string LHAnimationProperty::describe() const {
  const qw::Node* node = animation_ ? animation_->animatedNode() : nullptr;
  return "animation " + (animation_ ? animation_->name() : std::string()) + " of node " +
         (node ? node->getName() : std::string());
}

// --- one value per uuid -------------------------------------------------------------------------

template <class F, class V>
void LHUuidValueProperty<F, V>::animateToTime(double time) {
  if (qw::Node* node = targetNode()) animateNodeToTime(*node, uuidOf(*node), time);
}

template <class F, class V>
void LHUuidValueProperty<F, V>::animateNodeToTime(qw::Node& node, const std::string& uuid,
                                                  double time) const {
  // Admits only keyframes with a value for this uuid, which is why the values below are
  // dereferenced unchecked. With keyframes 0, 15 and 30 and no value at 15, the node goes straight
  // from 0 to 30.
  const Span span = spanAtTime(time, [&uuid](const LHFrame& frame) {
    return static_cast<const F&>(frame).valueForUUID(uuid) != nullptr;
  });
  // No keyframe to start from: the node keeps what it has.
  if (!span.begin) return;
  const V& begin = *static_cast<const F*>(span.begin)->valueForUUID(uuid);
  const V* end = span.end ? static_cast<const F*>(span.end)->valueForUUID(uuid) : nullptr;
  apply(node, begin, end, span.unit);
}

// Reports the first incomplete keyframe and stops: if 15 and 30 both lack a value, only 15 is
// logged.
template <class F, class V>
void LHUuidValueProperty<F, V>::validate() {
  const qw::Node* node = targetNode();
  if (!node) return;
  const std::string& uuid = uuidOf(*node);
  for (const qw::RefPtr<LHFrame>& frame : keyFrames()) {
    if (static_cast<const F&>(*frame).valueForUUID(uuid)) continue;
    qw::logToStandardOutput(
        "WARNING: %s: keyframe %d holds no value for node %s (uuid %s); the node moves only between the "
        "keyframes that do.",
        describe().c_str(), frame->frameNumber(), node->getName().c_str(), uuid.c_str());
    return;
  }
}

// Blends the keyframe points first and converts the result on each call, so a change in the
// parent's size or the scene's offset shows at the next update.
void LHPositionProperty::apply(qw::Node& node, const qw::Vec2& begin, const qw::Vec2* end,
                               double unit) const {
  const qw::Vec2 to = end ? *end : begin;
  node.setPosition(
      LHAnimation::nodePositionForFramePoint(node, lerp(begin.x, to.x, unit), lerp(begin.y, to.y, unit)));
}

// From 350 to 10 at half way this sets 350 + 20 * 0.5 = 360; the angle is not wrapped back below
// 360.
void LHRotationProperty::apply(qw::Node& node, const float& begin, const float* end, double unit) const {
  const double rotation = end ? begin + LHShortestTurn(begin, *end) * unit : begin;
  node.setRotation(static_cast<float>(rotation));
}

void LHScaleProperty::apply(qw::Node& node, const qw::Size& begin, const qw::Size* end, double unit) const {
  const qw::Size to = end ? *end : begin;
  node.setScale(static_cast<float>(lerp(begin.width, to.width, unit)),
                static_cast<float>(lerp(begin.height, to.height, unit)));
}

void LHOpacityProperty::apply(qw::Node& node, const float& begin, const float* end, double unit) const {
  // Summed frame times land a hair short of a keyframe's share (0.49999...
  // for 0.5); truncating that would show 99 where the level says 100.
  constexpr double kRoundingSlack = 1e-6;
  node.setOpacity(LHUtils::truncatedLowByte(lerp(begin, end ? *end : begin, unit) + kRoundingSlack));
}

// The member templates are defined in this source file, so other files can link only the
// combinations listed here. A new value kind needs its own line.
template class LHUuidValueProperty<LHPositionFrame, qw::Vec2>;
template class LHUuidValueProperty<LHRotationFrame, float>;
template class LHUuidValueProperty<LHScaleFrame, qw::Size>;
template class LHUuidValueProperty<LHOpacityFrame, float>;

// --- children -------------------------------------------------------------------------------------

template <class Single>
std::unique_ptr<LHAnimationProperty> LHChildrenProperty<Single>::newSubpropertyForNode(qw::Node* node) {
  (void)node;  // bound by the caller
  return std::unique_ptr<LHAnimationProperty>(new Single());
}

template <class Single>
void LHChildrenProperty<Single>::animateToTime(double time) {
  const qw::Node* root = this->targetNode();
  LHFindInSubtree(root, [this, time](qw::Node& node, const LHNodeProtocol& protocol) {
    const std::string& uuid = protocol.getUuid();
    // A node with its own subproperty has already been posed by it in this update, and the shared
    // keyframes would overwrite that. A node without values in the shared keyframes is left alone
    // by animateNodeToTime.
    if (!this->subpropertyForUUID(uuid)) this->animateNodeToTime(node, uuid, time);
    return false;  // every descendant
  });
}

// Checks the opposite direction from the single-node kinds: values whose uuid matches no node,
// rather than a node without values.
template <class Single>
void LHChildrenProperty<Single>::validate() {
  const qw::Node* root = this->targetNode();
  std::set<std::string> found;
  LHFindInSubtree(root, [&found](const qw::Node&, const LHNodeProtocol& protocol) {
    found.insert(protocol.getUuid());
    return false;
  });
  std::set<std::string> reported;
  for (const qw::RefPtr<LHFrame>& frame : this->keyFrames()) {
    for (const auto& [uuid, value] : static_cast<const typename Single::Frame&>(*frame).values()) {
      (void)value;
      // The insert fails for a uuid already reported, so one that appears in ten keyframes is
      // logged once.
      if (found.count(uuid) || !reported.insert(uuid).second) continue;
      qw::logToStandardOutput(
          "WARNING: %s: keyframes hold values for uuid %s, which is no node below it; "
          "they are ignored.",
          this->describe().c_str(), uuid.c_str());
    }
  }
}

template class LHChildrenProperty<LHPositionProperty>;
template class LHChildrenProperty<LHRotationProperty>;
template class LHChildrenProperty<LHScaleProperty>;
template class LHChildrenProperty<LHOpacityProperty>;

// --- sprite frames --------------------------------------------------------------------------------

void LHSpriteFrameProperty::animateToTime(double time) {
  auto* sprite = dynamic_cast<LHSprite*>(targetNode());
  if (!sprite) return;
  // Pictures are not blended, so each keyframe counts and only the one the span begins with
  // matters.
  const Span span = spanAtTime(time, [](const LHFrame&) { return true; });
  if (!span.begin) return;
  // A frame is shown once per pass while playing, so a game that changes
  // the picture meanwhile is not overridden every frame.
  const bool playing = animation() && animation()->animating();
  // While not animating, as when a stopped animation is sought to a frame, the mark is neither
  // checked nor set, and the picture is applied each time.
  if (playing && span.begin->wasShot()) return;
  (void)sprite->setSpriteFrameWithName(static_cast<const LHSpriteFrame*>(span.begin)->spriteFrameName());
  // Set whatever the call above returned, so a frame is tried once until the marks are reset,
  // which happens when a new pass starts.
  if (playing) span.begin->setWasShot(true);
}

// A node that is no sprite gets one warning and the names are not checked, as animateToTime does
// nothing for it.
void LHSpriteFrameProperty::validate() {
  const qw::Node* node = targetNode();
  if (!dynamic_cast<const LHSprite*>(node)) {
    qw::logToStandardOutput(
        "WARNING: %s: it changes sprite frames, but the node is not a sprite; it does nothing.",
        describe().c_str());
    return;
  }
  const qw::SpriteFrameCache& cache = qw::SpriteFrameCache::getInstance();
  for (const qw::RefPtr<LHFrame>& frame : keyFrames()) {
    const std::string& name = static_cast<const LHSpriteFrame&>(*frame).spriteFrameName();
    // Looks only at the sprite sheets loaded by now, so load them before the animation to avoid
    // this warning. The keyframe is kept either way.
    if (cache.getSpriteFrameByName(name)) continue;
    qw::logToStandardOutput(
        "WARNING: %s: keyframe %d shows the sprite frame %s, which no loaded sprite sheet "
        "holds; the picture stays as it is there.",
        describe().c_str(), frame->frameNumber(), name.c_str());
  }
}
