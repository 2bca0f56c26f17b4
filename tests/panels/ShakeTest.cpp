/*
 * Drives Shake actions on a plain node, one 1/60-second frame at a time, and compares the node's
 * position with where it began. The fixture seeds the random generator before each test, so the
 * jitter drawn is the same on each run. The last tests leave the node alone and look at copies,
 * refused arguments and the random helper itself.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <limits>

#include "engine/Actions.h"
#include "engine/Node.h"
#include "panels/Shake.h"
#include "support/EngineTestSupport.h"

namespace quizway {
namespace {

class ShakeTest : public qw::test::SceneTest {
 protected:
  void SetUp() override {
    SceneTest::SetUp();
    ::srand48(20261224);
    node = qw::Node::create();
    node->setPosition(120.0f, 80.0f);
    scene->addChild(node);
  }
  qw::RefPtr<qw::Node> node;
};

TEST_F(ShakeTest, JittersWithinItsStrengthAndEndsExactlyWhereItStarted) {
  struct Case {
    float x, y;
  };
  for (const Case c : {Case{0.0f, 0.0f}, Case{3.0f, 3.0f}, Case{5.0f, 0.5f}}) {
    SCOPED_TRACE(c.x);
    const qw::Vec2 start = node->getPosition();
    // The game's use: half a second's wait, then a second's shake.
    node->runAction(
        qw::Sequence::create({qw::DelayTime::create(0.5f), Shake::actionWithDuration(1.0f, c.x, c.y)}));
    // 29 frames stop one short of the 30 that make up the wait, so the node must not have moved
    // yet.
    step(29);
    EXPECT_EQ(node->getPosition(), start);
    bool moved = false;
    for (int frame = 0; frame < 60; ++frame) {
      step();
      const qw::Vec2 at = node->getPosition();
      EXPECT_LE(std::fabs(at.x - start.x), c.x);
      EXPECT_LE(std::fabs(at.y - start.y), c.y);
      moved = moved || at != start;
    }
    // Zero strength must give no movement at all, while the other cases must move at least once.
    EXPECT_EQ(moved, c.x > 0.0f);
    // Frame 90 (29 + 60 + 1) completes the 1.5 seconds; the position must match exactly, without
    // rounding drift.
    step();
    EXPECT_EQ(node->getPosition(), start);
    EXPECT_EQ(node->getNumberOfRunningActions(), 0u);
  }
}

TEST_F(ShakeTest, MovesByOtherMeansOrAnEarlyStopLeaveNoTrace) {
  const qw::Vec2 start = node->getPosition();
  node->runAction(Shake::actionWithDuration(0.5f, 3.0f));
  step(10);
  // The jitter is taken from the remembered start, so the next frames pull the node back from 400
  // to within 3 of 120.
  node->setPosition(400.0f, 400.0f);
  step(10);
  EXPECT_LE(std::fabs(node->getPositionX() - start.x), 3.0f);
  step(10);
  EXPECT_EQ(node->getPosition(), start);

  node->runAction(Shake::actionWithDuration(2.0f, 4.0f));
  step(10);
  // No frame runs after the stop, so stopping must itself restore the position.
  node->stopAllActions();
  EXPECT_EQ(node->getPosition(), start);
}

TEST_F(ShakeTest, CopiesAndReversesKeepDurationAndStrengths) {
  // Strengths 2 and 7 differ so that swapped axes would show.
  qw::RefPtr<Shake> shake = Shake::actionWithDuration(1.5f, 2.0f, 7.0f);
  ASSERT_NE(shake, nullptr);
  for (Shake* copy : {shake->clone(), shake->reverse()}) {
    ASSERT_NE(copy, nullptr);
    EXPECT_NE(copy, shake.get());
    EXPECT_FLOAT_EQ(copy->getDuration(), 1.5f);
    EXPECT_FLOAT_EQ(copy->getStrengthX(), 2.0f);
    EXPECT_FLOAT_EQ(copy->getStrengthY(), 7.0f);
  }
  EXPECT_FLOAT_EQ(Shake::actionWithDuration(1.0f, 3.0f)->getStrengthY(), 3.0f);
  const float nan = std::numeric_limits<float>::quiet_NaN();
  EXPECT_EQ(Shake::actionWithDuration(nan, 1.0f), nullptr);
  EXPECT_EQ(Shake::actionWithDuration(1.0f, std::numeric_limits<float>::infinity()), nullptr);
}

TEST_F(ShakeTest, RangeRandCoversItsRangeAndRepeatsWithTheSeed) {
  float low = 10.0f;
  float high = -10.0f;
  for (int i = 0; i < 2000; ++i) {
    const float r = fgRangeRand(-2.0f, 3.0f);
    ASSERT_GE(r, -2.0f);
    ASSERT_LE(r, 3.0f);
    low = std::min(low, r);
    high = std::max(high, r);
  }
  // An even spread puts about 40 of 2000 draws in the lowest 0.1 of this range of 5.
  EXPECT_LT(low, -1.9f);
  EXPECT_GT(high, 2.9f);
  EXPECT_FLOAT_EQ(fgRangeRand(4.0f, 4.0f), 4.0f);

  ::srand48(7);
  const float first = fgRangeRand(0.0f, 1.0f);
  ::srand48(7);
  EXPECT_FLOAT_EQ(fgRangeRand(0.0f, 1.0f), first);
}

}  // namespace
}  // namespace quizway
