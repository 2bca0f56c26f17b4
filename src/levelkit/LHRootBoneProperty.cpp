/*
 * Plays keyframes onto a root bone: it finds the two frames around a time and hands them, with the
 * target node, to the owning animation, which does the posing.
 */
#include "levelkit/LHRootBoneProperty.h"

#include "engine/Log.h"
#include "levelkit/LHAnimation.h"
#include "levelkit/LHBone.h"
#include "levelkit/LHBoneFrame.h"

std::unique_ptr<LHAnimationProperty> LHRootBoneProperty::createWithDictionary(LHDictionary dict,
                                                                              LHAnimation* animation) {
  std::unique_ptr<LHAnimationProperty> property(new LHRootBoneProperty());
  property->initWithDictionary(dict, animation);
  return property;
}

bool LHRootBoneProperty::isLHRootBoneProperty(const LHAnimationProperty* property) {
  return dynamic_cast<const LHRootBoneProperty*>(property) != nullptr;
}

qw::RefPtr<LHFrame> LHRootBoneProperty::newFrame() const { return qw::makeRef<LHBoneFrame>(); }

void LHRootBoneProperty::animateToTime(double time) {
  LHAnimation* owner = animation();
  qw::Node* node = targetNode();
  if (!owner || !node) return;
  const Span span = spanAtTime(time, [](const LHFrame&) { return true; });
  // The casts are unchecked and rely on newFrame() making LHBoneFrame objects, so the two must
  // change together.
  owner->animateRootBonesToTime(time, static_cast<const LHBoneFrame*>(span.begin),
                                static_cast<const LHBoneFrame*>(span.end), node);
}

void LHRootBoneProperty::validate() {
  // A null target and a node of another kind both give null here, so both get the warning; nothing
  // is thrown or removed.
  const auto* bone = dynamic_cast<const LHBone*>(targetNode());
  if (bone && bone->isRoot()) return;
  qw::logToStandardOutput(
      "WARNING: %s: it poses a skeleton, but the node is not a root bone; it does nothing.",
      describe().c_str());
}
