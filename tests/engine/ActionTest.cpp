/*
 * Checks when actions start, advance and end on nodes of a running scene, and the easing curves
 * that shape them. The tests attach an action to a node, move the director on by whole frames with
 * step(), and compare the node's state with the value worked out for that frame. A second is 60
 * frames, so a half-second action is halfway after step(15) and done after step(30).
 */
#include <gtest/gtest.h>

#include <vector>

#include "engine/Actions.h"
#include "engine/Node.h"
#include "support/EngineTestSupport.h"

namespace qw {
namespace {

using ActionTest = test::SceneTest;

TEST_F(ActionTest, OneSecondMoveEndsExactlySixtyFramesLater) {
  Node* node = Node::create();
  scene->addChild(node);
  // 60 units in 60 frames is one unit a frame, so the position equals the number of frames
  // stepped. The action must still be running at 59 and be gone in the very frame that reaches 60.
  node->runAction(MoveTo::create(1.0f, {60.0f, 0.0f}));
  step(1);
  EXPECT_NEAR(node->getPositionX(), 1.0f, 1e-4f);  // first step in the next frame
  step(58);
  EXPECT_NEAR(node->getPositionX(), 59.0f, 1e-3f);
  EXPECT_EQ(node->getNumberOfRunningActions(), 1u);
  step(1);
  EXPECT_FLOAT_EQ(node->getPositionX(), 60.0f);
  EXPECT_EQ(node->getNumberOfRunningActions(), 0u);
}

TEST_F(ActionTest, DelayedCallFiresInTheFrameItsTimeIsReached) {
  // Durations whose frame counts are prone to float error at 60 frames a second.
  struct Case {
    float seconds;
    int frame;
  };
  for (Case c : {Case{0.3f, 18}, Case{0.1f, 6}, Case{0.7f, 42}, Case{4.3f, 258}, Case{1.0f / 60.0f, 1}}) {
    Node* node = Node::create();
    scene->addChild(node);
    // Stays -1 if the call never comes, which tells that apart from a call in the wrong frame.
    int firedAt = -1;
    int frame = 0;
    node->runAction(
        Sequence::create({DelayTime::create(c.seconds), CallFunc::create([&] { firedAt = frame; })}));
    // Runs up to two frames past the expected one, so a late call is reported with its real frame.
    // The callback reads frame by reference, so the counter has to be the loop variable itself.
    for (frame = 1; frame <= c.frame + 2 && firedAt < 0; ++frame) step(1);
    EXPECT_EQ(firedAt, c.frame) << c.seconds << " s";
    node->removeFromParent();
  }
}

// A round of no length could repeat without end inside one frame; the repeat must stop after one
// round and go on in the next frame.
TEST_F(ActionTest, ZeroLengthRepeatCallsOncePerFrame) {
  Node* node = Node::create();
  scene->addChild(node);
  int calls = 0;
  node->runAction(
      RepeatForever::create(Sequence::create({DelayTime::create(0.0f), CallFunc::create([&] { ++calls; })})));
  step(1);
  EXPECT_EQ(calls, 1);
  step(9);
  EXPECT_EQ(calls, 10);
}

TEST_F(ActionTest, RepeatForeverKeepsPeriodOverManyRounds) {
  Node* node = Node::create();
  scene->addChild(node);
  std::vector<uint64_t> frames;
  node->runAction(RepeatForever::create(Sequence::create({DelayTime::create(0.5f), CallFunc::create([&] {
                                                            frames.push_back(
                                                                Director::getInstance().getTotalFrames());
                                                          })})));
  uint64_t start = Director::getInstance().getTotalFrames();
  step(300);
  ASSERT_EQ(frames.size(), 10u);
  // A call made in the 30th step sees a total of start + 29, because that frame is not counted
  // yet. Hence 30 * (i + 1) - 1: 29, 59 and so on up to 299. Any drift in the period would show in
  // the later rounds.
  for (size_t i = 0; i < frames.size(); ++i) EXPECT_EQ(frames[i] - start, 30 * (i + 1) - 1) << i;
}

TEST_F(ActionTest, SequenceHandsLeftoverTimeToTheNextAction) {
  Node* node = Node::create();
  scene->addChild(node);
  std::vector<int> order;
  node->runAction(
      Sequence::create({CallFunc::create([&] { order.push_back(1); }), MoveBy::create(0.5f, {30, 0}),
                        CallFunc::create([&] { order.push_back(2); }), MoveBy::create(0.5f, {0, 30}),
                        CallFunc::create([&] { order.push_back(3); })}));
  // Calls take no time of their own: the second one fires in frame 30, the same frame in which the
  // first move ends.
  step(30);
  EXPECT_EQ(order, (std::vector<int>{1, 2}));
  EXPECT_TRUE(node->getPosition().fuzzyEquals({30, 0}, 1e-3f));
  step(30);
  EXPECT_EQ(order, (std::vector<int>{1, 2, 3}));
  EXPECT_TRUE(node->getPosition().fuzzyEquals({30, 30}, 1e-3f));
}

TEST_F(ActionTest, ActionByTagReportsElapsedTimeAndStopsByTag) {
  Node* node = Node::create();
  scene->addChild(node);
  Action* delay = DelayTime::create(2.0f);
  delay->setTag(7);
  node->runAction(delay);
  step(30);
  auto* running = dynamic_cast<ActionInterval*>(node->getActionByTag(7));
  ASSERT_NE(running, nullptr);
  // 30 frames of a two-second delay are 0.5 seconds.
  EXPECT_NEAR(running->getElapsed(), 0.5, 1e-6);
  EXPECT_FALSE(running->isDone());
  node->stopActionByTag(7);
  EXPECT_EQ(node->getActionByTag(7), nullptr);
}

TEST_F(ActionTest, StoppingByTagTakesOneOrAllOfThatTagAndSparesTheRest) {
  Node* node = Node::create();
  scene->addChild(node);
  for (int tag : {7, 7, 7, 8}) {
    Action* delay = DelayTime::create(2.0f);
    delay->setTag(tag);
    node->runAction(delay);
  }
  step();
  node->stopActionByTag(7);
  EXPECT_EQ(node->getNumberOfRunningActions(), 3u);  // only the first with tag 7
  node->stopAllActionsByTag(7);
  EXPECT_EQ(node->getNumberOfRunningActions(), 1u);
  EXPECT_EQ(node->getActionByTag(7), nullptr);
  ASSERT_NE(node->getActionByTag(8), nullptr);
  node->stopAllActions();
  EXPECT_EQ(node->getNumberOfRunningActions(), 0u);
}

TEST_F(ActionTest, PausedAndDetachedNodesDoNotAdvance) {
  Node* node = Node::create();
  scene->addChild(node);
  node->runAction(MoveBy::create(1.0f, {60, 0}));
  step(10);
  node->pause();
  step(10);
  // The ten paused frames are not made up later: the node stands at 10 and, after ten more running
  // frames, at 20 rather than 30.
  EXPECT_NEAR(node->getPositionX(), 10.0f, 1e-3f);
  node->resume();
  step(10);
  EXPECT_NEAR(node->getPositionX(), 20.0f, 1e-3f);

  // Removing the node drops its parent's hold on it, so this reference keeps it alive until it is
  // added again.
  RefPtr<Node> keep(node);
  node->removeFromParentAndCleanup(true);  // cleanup stops the actions
  scene->addChild(node);
  step(10);
  EXPECT_NEAR(node->getPositionX(), 20.0f, 1e-3f);
  EXPECT_EQ(node->getNumberOfRunningActions(), 0u);
}

TEST_F(ActionTest, ActionsOfNodeOutsideTheSceneStartWhenItEnters) {
  RefPtr<Node> node(Node::create());
  node->runAction(MoveBy::create(1.0f, {60, 0}));
  step(5);
  EXPECT_FLOAT_EQ(node->getPositionX(), 0.0f);
  scene->addChild(node.get());
  // The five frames spent outside the scene don't count: the node is at 5 now, not at 10.
  step(5);
  EXPECT_NEAR(node->getPositionX(), 5.0f, 1e-3f);
}

TEST_F(ActionTest, IntervalActionsReachTheirTargets) {
  Node* node = Node::create();
  scene->addChild(node);
  node->setOpacity(0);
  node->runAction(
      Spawn::create({ScaleTo::create(0.5f, 2.0f, 3.0f), RotateBy::create(0.5f, 90.0f), FadeIn::create(0.5f),
                     TintTo::create(0.5f, {10, 20, 30}), SkewTo::create(0.5f, 15.0f, -10.0f)}));
  step(15);
  EXPECT_NEAR(node->getScaleX(), 1.5f, 1e-3f);
  // Half of 255 is 127.5, so either way of rounding is accepted.
  EXPECT_NEAR(node->getOpacity(), 128, 1);
  step(15);
  EXPECT_FLOAT_EQ(node->getScaleX(), 2.0f);
  EXPECT_FLOAT_EQ(node->getScaleY(), 3.0f);
  EXPECT_FLOAT_EQ(node->getRotation(), 90.0f);
  EXPECT_EQ(node->getOpacity(), 255);
  EXPECT_EQ(node->getColor(), (Color3B{10, 20, 30}));
  EXPECT_FLOAT_EQ(node->getSkewX(), 15.0f);
  EXPECT_FLOAT_EQ(node->getSkewY(), -10.0f);
}

TEST_F(ActionTest, ByActionsStartFromWhereTheTargetStands) {
  // Scale multiplies, skew adds; both from the values the node has when the action starts.
  Node* node = Node::create();
  scene->addChild(node);
  node->setScale(2.0f, 0.5f);
  node->setSkewX(5.0f);
  node->setSkewY(-5.0f);
  node->runAction(Spawn::create({ScaleBy::create(0.5f, 3.0f, 4.0f), SkewBy::create(0.5f, 10.0f, 20.0f)}));
  // Halfway, x scale has gone from 2 towards 2 * 3 = 6 and stands at 4; y skew has gone from -5
  // towards -5 + 20 = 15 and stands at 5.
  step(15);
  EXPECT_NEAR(node->getScaleX(), 4.0f, 1e-3f);
  EXPECT_NEAR(node->getSkewY(), 5.0f, 1e-3f);
  step(15);
  EXPECT_FLOAT_EQ(node->getScaleX(), 6.0f);
  EXPECT_FLOAT_EQ(node->getScaleY(), 2.0f);
  EXPECT_FLOAT_EQ(node->getSkewX(), 15.0f);
  EXPECT_FLOAT_EQ(node->getSkewY(), 15.0f);
}

// From 350 to 10 the short way is 20 degrees forward, not 340 back. The angle is not wrapped, so
// it passes 360 and ends at 370.
TEST_F(ActionTest, RotateToTurnsTheShortWay) {
  Node* node = Node::create();
  scene->addChild(node);
  node->setRotation(350.0f);
  node->runAction(RotateTo::create(0.5f, 10.0f));
  step(15);
  EXPECT_NEAR(node->getRotation(), 360.0f, 1e-3f);
  step(15);
  EXPECT_NEAR(node->getRotation(), 370.0f, 1e-3f);
}

TEST(Easing, CurvesStartAtZeroAndEndAtOne) {
  using Curve = float (*)(float);
  for (Curve curve : {easing::backIn, easing::backOut, easing::backInOut, easing::sineIn, easing::sineOut,
                      easing::sineInOut}) {
    EXPECT_NEAR(curve(0.0f), 0.0f, 1e-5f);
    EXPECT_NEAR(curve(1.0f), 1.0f, 1e-5f);
  }
  // elasticOut takes a second argument and so doesn't fit the Curve pointer used in the loop.
  EXPECT_FLOAT_EQ(easing::elasticOut(0.0f, 0.3f), 0.0f);
  EXPECT_FLOAT_EQ(easing::elasticOut(1.0f, 0.3f), 1.0f);
  EXPECT_GT(easing::elasticOut(0.15f, 0.3f), 1.0f);  // overshoots early
  EXPECT_LT(easing::backIn(0.2f), 0.0f);             // pulls back first
  EXPECT_GT(easing::backOut(0.8f), 1.0f);
  EXPECT_NEAR(easing::sineInOut(0.5f), 0.5f, 1e-6f);
}

TEST_F(ActionTest, EasedMoveEndsOnTarget) {
  Node* node = Node::create();
  scene->addChild(node);
  node->runAction(EaseElasticOut::create(MoveTo::create(0.5f, {100, 50}), 0.4f));
  // The elastic curve swings past the target on its way, so the test looks at the last frame,
  // where the node must rest on it.
  step(30);
  EXPECT_TRUE(node->getPosition().fuzzyEquals({100, 50}, 1e-3f));
}

using ActionDeathTest = ActionTest;

TEST_F(ActionDeathTest, RunningARunningActionAgainStops) {
  Node* first = Node::create();
  Node* second = Node::create();
  scene->addChild(first);
  scene->addChild(second);
  RefPtr<MoveBy> move = MoveBy::create(1.0f, {10, 0});  // kept past its first run
  first->runAction(move);
  // The dying statement runs in a child process, so here the move is still running on the first
  // node only and can finish normally below.
  EXPECT_DEATH(second->runAction(move), "programmer error: an action that is already running");
  EXPECT_DEATH(first->runAction(move), "programmer error: an action that is already running");
  // The move lasts 60 frames; the extra one makes sure it has ended before it is reused.
  step(61);  // finished, it may run again
  second->runAction(move);
  step(61);
  EXPECT_FLOAT_EQ(second->getPositionX(), 10.0f);
}

}  // namespace
}  // namespace qw
