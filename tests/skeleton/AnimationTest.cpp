#include <gtest/gtest.h>

#include "skeleton/Animation.h"
#include "skeleton/Skeleton.h"
#include "skeleton/SkeletonTestSupport.h"

namespace qw::skel {
namespace {

constexpr float kTolerance = 1e-4f;

// Keys (0, 0) and (1, 10), plus (2, 4) for a second segment.
CurveTimeline threeKeys() {
  CurveTimeline curve;
  const float values[] = {0.0f, 10.0f, 4.0f};
  curve.addKey(0.0f, &values[0]);
  curve.addKey(1.0f, &values[1]);
  curve.addKey(2.0f, &values[2]);
  return curve;
}

float sampleAt(const CurveTimeline& curve, float time) {
  float value = -1.0f;
  EXPECT_TRUE(curve.sample(time, &value)) << "at " << time;
  return value;
}

TEST(CurveTimeline, LinearAtAndBetweenKeys) {
  CurveTimeline curve = threeKeys();
  EXPECT_NEAR(sampleAt(curve, 0.0f), 0.0f, kTolerance);
  EXPECT_NEAR(sampleAt(curve, 0.25f), 2.5f, kTolerance);
  EXPECT_NEAR(sampleAt(curve, 1.0f), 10.0f, kTolerance);
  EXPECT_NEAR(sampleAt(curve, 1.5f), 7.0f, kTolerance);
  EXPECT_NEAR(sampleAt(curve, 2.0f), 4.0f, kTolerance);
  EXPECT_NEAR(sampleAt(curve, 9.0f), 4.0f, kTolerance);  // held after the last key
}

TEST(CurveTimeline, SteppedHoldsUntilTheNextKey) {
  CurveTimeline curve = threeKeys();
  curve.curves[0] = CurveType::Stepped;
  EXPECT_NEAR(sampleAt(curve, 0.999f), 0.0f, kTolerance);
  EXPECT_NEAR(sampleAt(curve, 1.0f), 10.0f, kTolerance);
  EXPECT_NEAR(sampleAt(curve, 1.5f), 7.0f, kTolerance);  // the next segment stays linear
}

TEST(CurveTimeline, BezierFollowsTheControlPoints) {
  CurveTimeline curve = threeKeys();
  // Controls at a third and two thirds of the time make time linear in the
  // curve parameter s, and values (0, 0, 10, 10) give 10 * (3s^2 - 2s^3).
  curve.setBezier(0, 0, 1.0f / 3.0f, 0.0f, 2.0f / 3.0f, 10.0f);
  for (float s : {0.1f, 0.25f, 0.5f, 0.8f})
    EXPECT_NEAR(sampleAt(curve, s), 10.0f * (3 * s * s - 2 * s * s * s), 1e-3f) << s;
  EXPECT_NEAR(sampleAt(curve, 1.0f), 10.0f, kTolerance);
}

TEST(CurveTimeline, BezierSweepStaysMonotonicWithWildControls) {
  CurveTimeline curve = threeKeys();
  // Control times outside the segment are clamped so time never runs back.
  curve.setBezier(0, 0, -3.0f, 0.0f, 5.0f, 10.0f);
  float previous = -1.0f;
  for (int i = 0; i <= 100; ++i) {
    float value = sampleAt(curve, static_cast<float>(i) / 100.0f);
    EXPECT_GE(value, previous - kTolerance);
    previous = value;
  }
}

TEST(CurveTimeline, NothingBeforeTheFirstKey) {
  CurveTimeline curve;
  const float value = 3.0f;
  curve.addKey(0.5f, &value);
  float out = -1.0f;
  EXPECT_FALSE(curve.sample(0.25f, &out));
  EXPECT_TRUE(curve.sample(0.5f, &out));
  EXPECT_FLOAT_EQ(out, 3.0f);
}

// The fixture animations, applied at full weight.
class FixtureAnimation : public test::FixtureSkeletonTest {
 protected:
  void SetUp() override { loadSkeleton("basic.json"); }
  void pose(const char* name, float time) {
    const Animation* animation = data_->findAnimation(name);
    ASSERT_TRUE(animation) << name;
    skeleton_->setToSetupPose();
    animation->apply(*skeleton_, time);
    skeleton_->updateWorldTransform();
  }
};

TEST_F(FixtureAnimation, NormalisedBezierFromTheFile) {
  pose("wave", 0.25f);
  // setup -30 plus 10 * smoothstep(0.25).
  EXPECT_NEAR(skeleton_->findBone("arm")->rotation, -30.0f + 1.5625f, 1e-3f);
}

TEST_F(FixtureAnimation, SteppedTranslateAttachmentAndColour) {
  ASSERT_TRUE(skeleton_->setSkin("red"));
  pose("hop", 0.4f);
  EXPECT_NEAR(skeleton_->findBone("body")->y, 10.0f, kTolerance);  // stepped: still the first key
  EXPECT_NE(skeleton_->findSlot("hat")->attachment, -1);
  EXPECT_NEAR(skeleton_->findSlot("body")->color.a, 0.6f, kTolerance);
  pose("hop", 0.75f);
  EXPECT_NEAR(skeleton_->findBone("body")->y, 14.0f, kTolerance);  // linear from 8 back to 0
  EXPECT_EQ(skeleton_->findSlot("hat")->attachment, -1);           // hidden from 0.5 s
  EXPECT_NEAR(skeleton_->findSlot("body")->color.r, 0.25f, kTolerance);
}

TEST_F(FixtureAnimation, DrawOrderOffsets) {
  pose("shuffle", 0.25f);
  EXPECT_EQ(skeleton_->getDrawOrder(), (std::vector<int>{0, 1, 2}));
  pose("shuffle", 0.5f);
  // "body" moved two places forward: hat, arm, body.
  EXPECT_EQ(skeleton_->getDrawOrder(), (std::vector<int>{1, 2, 0}));
}

TEST_F(FixtureAnimation, HalfWeightMovesHalfway) {
  skeleton_->setToSetupPose();
  data_->findAnimation("lean")->apply(*skeleton_, 0.0f, 0.5f);
  EXPECT_NEAR(skeleton_->findBone("body")->rotation, 20.0f, kTolerance);
  EXPECT_NEAR(skeleton_->findBone("body")->x, 5.0f, kTolerance);
}

TEST(AnimationNewForm, AbsoluteCurvesSplitTimelinesAndScale) {
  auto data = test::loadFixture("newform.json", "newform.atlas", 2.0f);
  ASSERT_TRUE(data);
  Skeleton skeleton(data);
  data->findAnimation("wave")->apply(skeleton, 0.25f);
  EXPECT_NEAR(skeleton.findBone("arm")->rotation, -30.0f + 1.5625f, 1e-3f);

  skeleton.setToSetupPose();
  data->findAnimation("slide")->apply(skeleton, 0.5f);
  // Translation and its curve's values are lengths: doubled by the scale.
  EXPECT_NEAR(skeleton.findBone("body")->x, 12.0f * 0.5f, 1e-3f);
  EXPECT_NEAR(skeleton.findBone("body")->y, 20.0f, kTolerance);
  EXPECT_NEAR(skeleton.findBone("body")->scaleY, 2.0f, kTolerance);
  EXPECT_NEAR(skeleton.findBone("body")->scaleX, 1.0f, kTolerance);
  EXPECT_NEAR(skeleton.findSlot("body")->color.g, 0.5f, kTolerance);
  EXPECT_NEAR(skeleton.findSlot("hat")->color.a, 0.5f, kTolerance);
  EXPECT_NEAR(skeleton.findSlot("hat")->color.r, 1.0f, kTolerance);
}

}  // namespace
}  // namespace qw::skel
