#pragma once
// A keyframe of a root-bone animation: a position (frame space, y downward)
// and a rotation for every bone of the skeleton, by bone name ("__rootBone__"
// for the root itself).

#include <map>
#include <memory>
#include <string>

#include "engine/Geometry.h"
#include "levelkit/LHAnimationFrame.h"

class LHBoneFrameInfo {
 public:
  LHBoneFrameInfo(qw::Vec2 position, float rotation) : position_(position), rotation_(rotation) {}
  virtual ~LHBoneFrameInfo() = default;

  [[nodiscard]] qw::Vec2 position() const { return position_; }
  [[nodiscard]] float rotation() const { return rotation_; }

 private:
  qw::Vec2 position_;
  float rotation_ = 0.0f;
};

class LHBoneFrame : public LHFrame {
 public:
  [[nodiscard]] static qw::RefPtr<LHBoneFrame> createWithDictionary(LHDictionary dict,
                                                                    LHAnimationProperty* property);
  // The frame keys, then one info per entry of "bonesInfo" ("pos", "rot").
  // An entry whose rotation is not a finite number is left out.
  bool initWithDictionary(LHDictionary dict, LHAnimationProperty* property) override;

  [[nodiscard]] const LHBoneFrameInfo* boneFrameInfoForBoneNamed(const std::string& name) const;
  [[nodiscard]] std::size_t boneCount() const { return infos_.size(); }

 private:
  std::map<std::string, std::unique_ptr<LHBoneFrameInfo>, std::less<>> infos_;
};
