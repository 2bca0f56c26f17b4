/*
 * Checks how an animation state turns its tracks into bone poses: cross-fades, loops, queued
 * entries, completion callbacks, refused names and time scale. Tests start from a fresh state over
 * basic.json, set any mixes or callbacks first, then start entries and advance time in steps. The
 * expected numbers rest on the fixture: lean holds body at 40 degrees, reach at 80, and spin turns
 * root to 100 degrees in one second.
 */
#include <gtest/gtest.h>

#include "skeleton/AnimationState.h"
#include "skeleton/Skeleton.h"
#include "skeleton/SkeletonTestSupport.h"

namespace qw::skel {
namespace {

constexpr float kTolerance = 1e-3f;

class AnimationStateTest : public test::FixtureSkeletonTest {
 protected:
  void SetUp() override {
    loadSkeleton("basic.json");
    // A fatal assertion in a helper ends only that helper, so SetUp must stop here itself or go on
    // without a loaded skeleton.
    if (HasFatalFailure()) return;
    stateData_ = std::make_shared<AnimationStateData>(data_);
    state_ = std::make_unique<AnimationState>(stateData_);
  }
  // Advances like the node does: update, apply, world transforms.
  void step(float seconds) {
    state_->update(seconds);
    state_->apply(*skeleton_);
    skeleton_->updateWorldTransform();
  }
  // Sets `animation` looping on track 0, then steps `seconds`.
  void play(const char* animation, float seconds) {
    state_->setAnimation(0, animation, true);
    step(seconds);
  }
  Bone& body() { return *skeleton_->findBone("body"); }
  Bone& root() { return *skeleton_->findBone("root"); }

  // Shared with state_, so mixes a test sets after SetUp still count for the changes that follow.
  std::shared_ptr<AnimationStateData> stateData_;
  std::unique_ptr<AnimationState> state_;
};

TEST_F(AnimationStateTest, HalfwayThroughAMixBothPosesCountHalf) {
  ASSERT_TRUE(stateData_->setMix("lean", "reach", 0.2f));
  play("lean", 0.5f);
  EXPECT_NEAR(body().rotation, 40.0f, kTolerance);
  // 0.1 s into a 0.2 s mix gives the incoming entry a weight of one half.
  play("reach", 0.1f);
  // Rotation keyed by both: halfway from 40 to 80. x only by the outgoing
  // animation, y only by the incoming one: each half of its value.
  EXPECT_NEAR(body().rotation, 60.0f, kTolerance);
  EXPECT_NEAR(body().x, 5.0f, kTolerance);
  EXPECT_NEAR(body().y, 10.0f + 10.0f, kTolerance);
  // The mix has now run its full 0.2 s, so the outgoing entry is dropped and x returns to setup.
  step(0.1f);
  EXPECT_NEAR(body().rotation, 80.0f, kTolerance);
  EXPECT_NEAR(body().x, 0.0f, kTolerance);
  EXPECT_NEAR(body().y, 30.0f, kTolerance);
  EXPECT_EQ(state_->getCurrent(0)->mixingFrom, nullptr);
}

TEST_F(AnimationStateTest, WithoutAMixTheChangeIsImmediate) {
  stateData_->setMix("lean", "reach", 0.2f);  // only this direction
  play("reach", 0.1f);
  // A single frame is enough to reach 40 degrees exactly, since reach to lean has no mix of its
  // own.
  play("lean", 1.0f / 60.0f);
  EXPECT_NEAR(body().rotation, 40.0f, kTolerance);
  EXPECT_NEAR(body().y, 10.0f, kTolerance);
}

TEST_F(AnimationStateTest, DefaultMixAppliesToEveryPair) {
  stateData_->defaultMix = 0.4f;
  play("lean", 0.1f);
  play("reach", 0.1f);
  // 0.1 s of a 0.4 s mix is a quarter of the way from 40 to 80.
  EXPECT_NEAR(body().rotation, 50.0f, kTolerance);
}

TEST_F(AnimationStateTest, InterruptingAMixNeverJumps) {
  stateData_->defaultMix = 0.2f;
  play("lean", 0.5f);
  play("reach", 0.1f);
  const float before = body().rotation;
  // Interrupts at about 60 degrees, halfway through the first mix. Both full poses are 20 degrees
  // away, so the tolerance of 10 catches a snap to either.
  play("lean", 1.0f / 60.0f);
  EXPECT_NEAR(body().rotation, before, 10.0f);  // a small step, not a snap to 40 or 80
  step(0.3f);
  EXPECT_NEAR(body().rotation, 40.0f, kTolerance);
}

TEST_F(AnimationStateTest, LoopingWrapsAndOnceHoldsTheLastPose) {
  int completions = 0;
  state_->onComplete = [&](int, TrackEntry&) { ++completions; };
  // 1.25 s wraps once and lands at 0.25 s of the loop, hence 25 degrees and one completion.
  play("spin", 1.25f);
  EXPECT_NEAR(root().rotation, 25.0f, kTolerance);
  EXPECT_EQ(completions, 1);
  step(1.0f);
  EXPECT_NEAR(root().rotation, 25.0f, kTolerance);
  EXPECT_EQ(completions, 2);

  state_->setAnimation(0, "spin", false);
  step(1.25f);
  EXPECT_NEAR(root().rotation, 100.0f, kTolerance);
  step(5.0f);
  EXPECT_NEAR(root().rotation, 100.0f, kTolerance);
  EXPECT_EQ(completions, 3);  // once-only entries complete once
  EXPECT_TRUE(state_->getCurrent(0)->isComplete());
}

TEST_F(AnimationStateTest, QueuedEntryStartsWhenThePreviousEnds) {
  state_->setAnimation(0, "spin", false);
  // With a delay of 0 and no mix, the entry starts when spin ends at 1 s. The steps reach 1.1 s,
  // and the 0.1 s left over carries into the new entry's track time.
  state_->addAnimation(0, "lean", true, 0.0f);
  step(0.9f);
  EXPECT_EQ(state_->getCurrent(0)->animation->name, "spin");
  step(0.2f);
  EXPECT_EQ(state_->getCurrent(0)->animation->name, "lean");
  EXPECT_NEAR(state_->getCurrent(0)->trackTime, 0.1f, kTolerance);
  EXPECT_NEAR(body().rotation, 40.0f, kTolerance);
  EXPECT_NEAR(root().rotation, 0.0f, kTolerance);  // spin's bone back to setup
}

TEST_F(AnimationStateTest, QueuedEntryMixesInBeforeTheEnd) {
  stateData_->setMix("spin", "lean", 0.4f);
  state_->setAnimation(0, "spin", false);
  state_->addAnimation(0, "lean", true, 0.0f);
  step(0.7f);  // the queued entry starts at 1 s less the 0.4 s mix
  EXPECT_EQ(state_->getCurrent(0)->animation->name, "lean");
  // The entry began at 0.6 s, so at 0.7 s it is 0.1 s into its 0.4 s mix: weight 0.25, or 10
  // degrees.
  EXPECT_NEAR(body().rotation, 40.0f * 0.25f, kTolerance);
}

TEST_F(AnimationStateTest, CallbackMaySetTheNextAnimation) {
  state_->onComplete = [&](int track, TrackEntry& entry) {
    // Replaces the current entry while its own completion is being reported. The name check keeps
    // lean from restarting itself whenever it loops.
    if (entry.animation->name == "spin") state_->setAnimation(track, "lean", true);
  };
  state_->setAnimation(0, "spin", false);
  step(1.1f);
  step(0.1f);
  EXPECT_EQ(state_->getCurrent(0)->animation->name, "lean");
  EXPECT_NEAR(body().rotation, 40.0f, kTolerance);
}

TEST_F(AnimationStateTest, UnknownAnimationIsRefusedWithAMessage) {
  test::LogCapture log;
  EXPECT_EQ(state_->setAnimation(0, "moonwalk", true), nullptr);
  EXPECT_EQ(state_->addAnimation(0, "moonwalk", true, 0), nullptr);
  EXPECT_FALSE(stateData_->setMix("lean", "moonwalk", 0.2f));
  EXPECT_TRUE(log.contains("no animation named 'moonwalk'"));
  EXPECT_EQ(state_->getCurrent(0), nullptr);
  step(0.1f);  // nothing to play: the setup pose
  EXPECT_NEAR(body().y, 10.0f, kTolerance);
}

TEST_F(AnimationStateTest, TimeScaleSlowsTheTrack) {
  state_->setAnimation(0, "spin", true);
  state_->timeScale = 0.5f;
  step(0.5f);
  // Half a second at half speed is 0.25 s of spin.
  EXPECT_NEAR(root().rotation, 25.0f, kTolerance);
}

}  // namespace
}  // namespace qw::skel
