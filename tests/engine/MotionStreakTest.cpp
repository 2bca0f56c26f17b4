// Motion streak: sampling the head, the minimum segment, fading over the
// fade time, reset.

#include <gtest/gtest.h>

#include "engine/MotionStreak.h"
#include "engine/RenderTestSupport.h"

namespace qw::test {
namespace {

class MotionStreakTest : public RenderTest {};

TEST_F(MotionStreakTest, KeepsPointsAtLeastTheMinimumSegmentApart) {
  MotionStreak* streak = MotionStreak::create(0.6f, 3.0f, 25.0f, Color3B::WHITE, "");
  scene_->addChild(streak);
  frame();
  EXPECT_EQ(streak->getPointCount(), 1u);
  streak->setPosition({2, 0});  // closer than 3: not kept
  frame();
  EXPECT_EQ(streak->getPointCount(), 1u);
  streak->setPosition({10, 0});
  frame();
  streak->setPosition({20, 0});
  frame();
  EXPECT_EQ(streak->getPointCount(), 3u);
  EXPECT_FALSE(renderer_->getDrawList().empty());
}

TEST_F(MotionStreakTest, PointsFadeOutOverTheFadeTime) {
  MotionStreak* streak = MotionStreak::create(0.5f, 1.0f, 10.0f, Color3B::WHITE, "");
  scene_->addChild(streak);
  frame();  // first point
  streak->setPosition({100, 100});
  frame();  // second point, then the streak stands still
  ASSERT_EQ(streak->getPointCount(), 2u);
  Director::getInstance().stepFrames(28);
  EXPECT_EQ(streak->getPointCount(), 2u);  // 29 frames < 0.5 s
  Director::getInstance().stepFrames(2);
  EXPECT_EQ(streak->getPointCount(), 1u);  // the first point died at 30 frames
  streak->reset();
  EXPECT_EQ(streak->getPointCount(), 0u);
}

TEST_F(MotionStreakTest, DrawsAStripAsWideAsItsStroke) {
  MotionStreak* streak = MotionStreak::create(2.0f, 3.0f, 20.0f, {255, 0, 0}, "");
  streak->setPosition({20, 80});
  scene_->addChild(streak);
  frame();
  streak->setPosition({140, 80});
  Image image = frame();
  // The older end has faded a little; the middle of the strip is red, past its half width it is not.
  EXPECT_GT(at(image, 80, 80).r, 200);
  EXPECT_LT(at(image, 80, 80).g, 60);
  EXPECT_GT(at(image, 80, 88).r, 200);
  EXPECT_TRUE(colorNear(at(image, 80, 92), {40, 40, 40, 255}));
}

}  // namespace
}  // namespace qw::test
