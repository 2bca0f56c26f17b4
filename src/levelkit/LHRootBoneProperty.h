#pragma once
// The animated property of a root bone: keyframes that pose every bone of the
// skeleton by name (LHBoneFrame). It does nothing on a bone that is not a
// root, or on any other node.

#include "levelkit/LHAnimationProperty.h"

class LHRootBoneProperty : public LHAnimationProperty {
 public:
  [[nodiscard]] static std::unique_ptr<LHAnimationProperty> createWithDictionary(LHDictionary dict,
                                                                                 LHAnimation* animation);
  [[nodiscard]] static bool isLHRootBoneProperty(const LHAnimationProperty* property);

  void animateToTime(double time) override;

 protected:
  [[nodiscard]] qw::RefPtr<LHFrame> newFrame() const override;
  void validate() override;
};
