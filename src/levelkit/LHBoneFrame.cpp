/*
 * Builds a keyframe from a dictionary: the base class reads the frame keys, then each usable
 * "bonesInfo" entry becomes an info owned by the map and looked up by bone name.
 */
#include "levelkit/LHBoneFrame.h"

#include <cmath>

#include "levelkit/LHUtils.h"

qw::RefPtr<LHBoneFrame> LHBoneFrame::createWithDictionary(LHDictionary dict, LHAnimationProperty* property) {
  qw::RefPtr<LHBoneFrame> frame = qw::makeRef<LHBoneFrame>();
  frame->initWithDictionary(dict, property);
  return frame;
}

bool LHBoneFrame::initWithDictionary(LHDictionary dict, LHAnimationProperty* property) {
  LHFrame::initWithDictionary(dict, property);
  for (const auto& [name, entry] : dict.dictForKey("bonesInfo")) {
    const LHDictionary info = LHDictionary::fromValue(&entry);
    qw::Vec2 position;
    const float rotation = info.floatForKey("rot");
    // A position that does not parse drops the bone too, so a lookup by its name gives null rather
    // than a zero pose.
    if (!LHUtils::parsePoint(info.stringForKey("pos"), position) || !std::isfinite(rotation)) continue;
    infos_.insert_or_assign(name.str(), std::make_unique<LHBoneFrameInfo>(position, rotation));
  }
  return true;
}

const LHBoneFrameInfo* LHBoneFrame::boneFrameInfoForBoneNamed(const std::string& name) const {
  const auto it = infos_.find(name);
  return it == infos_.end() ? nullptr : it->second.get();
}
