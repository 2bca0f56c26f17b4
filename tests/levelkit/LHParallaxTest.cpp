/*
 * Checks that parallax layers shift by their own x and y ratios of the displacement of whatever
 * the parallax follows: a node named by uuid, a camera set by a call, or the parallax itself. The
 * fixture loads a small level and keeps pointers to the nodes of interest; each test then moves
 * something, steps the level and compares layer positions with their starts. A step has to come
 * between a move and its check, because the layers are updated while stepping.
 */
#include <gtest/gtest.h>

#include <string>

#include "levelkit/LHCamera.h"
#include "levelkit/LHParallax.h"
#include "levelkit/LHParallaxLayer.h"
#include "levelkit/MotionTestSupport.h"

namespace {

using levelkit::test::level;
using levelkit::test::MotionTest;
using levelkit::test::node;

// The node members are plain pointers that hold no reference, so they are usable only while the
// scene loaded by runParallax keeps those nodes. They are null until it has run.
class LHParallaxTest : public MotionTest {
 protected:
  // A parallax in the game world with a far layer (ratios 0.5, 0) and a near
  // one (1, 0.25), following `followed` (a uuid, or none).
  bool runParallax(const std::string& followed, qw::ValueVector extra = {}) {
    qw::ValueMap parallaxKeys{{"generalPosition", "{0.5, 0.5}"}};
    // With no uuid the key is left out of the level altogether instead of being written as an
    // empty text.
    if (!followed.empty()) parallaxKeys.insert_or_assign("followedNodeUUID", followed);
    qw::ValueVector world{node("LHNode", "hero", {{"uuid", "h"}, {"generalPosition", "{0.2, 0.5}"}}),
                          node("LHParallax", "parallax", parallaxKeys,
                               {node("LHParallaxLayer", "far",
                                     {{"xRatio", 0.5}, {"yRatio", 0.0}, {"generalPosition", "{0.1, 0.1}"}}),
                                node("LHParallaxLayer", "near", {{"xRatio", 1.0}, {"yRatio", 0.25}}),
                                node("LHNode", "plain", {{"generalPosition", "{0.2, 0.2}"}})})};
    // Extra nodes become siblings of the game world, not children of it.
    qw::ValueVector top{node("LHGameWorldNode", "world", {}, world)};
    for (qw::Value& node : extra) top.push_back(std::move(node));
    if (!run(level(top))) return false;
    // The cast gives null both for a missing name and for a node of another type, so the return
    // value below covers either failure.
    far = dynamic_cast<LHParallaxLayer*>(scene_->getChildNodeWithName("far"));
    near = dynamic_cast<LHParallaxLayer*>(scene_->getChildNodeWithName("near"));
    hero = scene_->getChildNodeWithName("hero");
    return far && near && hero;
  }

  LHParallaxLayer* far = nullptr;
  LHParallaxLayer* near = nullptr;
  qw::Node* hero = nullptr;
};

TEST_F(LHParallaxTest, LayersMoveByTheirRatiosOfTheFollowedNodesDisplacement) {
  ASSERT_TRUE(runParallax("h"));
  EXPECT_FLOAT_EQ(far->getRatioX(), 0.5f);
  EXPECT_FLOAT_EQ(near->getRatioY(), 0.25f);
  const qw::Vec2 farStart = far->getInitialPosition();
  const qw::Vec2 nearStart = near->getInitialPosition();
  const qw::Vec2 plainStart = scene_->getChildNodeWithName("plain")->getPosition();
  // A step without any movement must leave the layer at its start; this catches a parallax that
  // counts the hero's own position as displacement.
  step(1);
  EXPECT_EQ(far->getPosition(), farStart);
  // far gets 40 × 0.5 = 20 and 20 × 0 = 0; near gets 40 × 1 = 40 and 20 × 0.25 = 5.
  hero->setPosition(hero->getPosition() + qw::Vec2{40, 20});
  step(1);
  EXPECT_NEAR(far->getPositionX(), farStart.x + 20, 1e-3);
  EXPECT_NEAR(far->getPositionY(), farStart.y, 1e-3);
  EXPECT_NEAR(near->getPositionX(), nearStart.x + 40, 1e-3);
  EXPECT_NEAR(near->getPositionY(), nearStart.y + 5, 1e-3);
  EXPECT_EQ(scene_->getChildNodeWithName("plain")->getPosition(), plainStart);  // not a layer
  // The hero is now 40 left of where it began, so far belongs 40 × 0.5 = 20 left of its own start.
  hero->setPosition(hero->getPosition() - qw::Vec2{80, 0});
  step(1);
  EXPECT_NEAR(far->getPositionX(), farStart.x - 20, 1e-3);
}

TEST_F(LHParallaxTest, FollowingACameraMovesLayersWithTheView) {
  const qw::ValueMap camera = node("LHCamera", "camera",
                                   {{"uuid", "cam"},
                                    {"activeCamera", true},
                                    {"followedNodeUUID", "h"},
                                    {"offset", "{0, 0}"},
                                    {"zoomValue", 2.0},
                                    {"generalPosition", "{0.5, 0.5}"}});
  ASSERT_TRUE(runParallax("", {camera}));
  // The parallax lives in the game world; the camera is found there by uuid only
  // when it is under the layer, so follow it directly.
  auto* parallax = dynamic_cast<LHParallax*>(scene_->getChildNodeWithName("parallax"));
  auto* cam = dynamic_cast<LHCamera*>(scene_->getChildNodeWithName("camera"));
  ASSERT_NE(parallax, nullptr);
  parallax->followNode(cam);
  const qw::Vec2 farStart = far->getInitialPosition();
  step(2);
  // The baseline is taken after stepping, so that any shift from the camera first finding the hero
  // is not counted in the 15 points below.
  const float farSettled = far->getPositionX();
  // 30 × 0.5 = 15; if the zoom of 2 leaked into the displacement, the layer would move by a
  // different amount.
  hero->setPositionX(hero->getPositionX() + 30);
  step(2);
  EXPECT_NEAR(far->getPositionX() - farSettled, 15.0f, 1e-2);  // half the view's move, zoom aside
  EXPECT_FLOAT_EQ(cam->getZoomValue(), 2.0f);                  // the zoom is given back
  (void)farStart;
}

TEST_F(LHParallaxTest, WithoutAFollowedNodeTheParallaxFollowsItself) {
  ASSERT_TRUE(runParallax(""));
  qw::Node* parallax = scene_->getChildNodeWithName("parallax");
  const qw::Vec2 nearStart = near->getInitialPosition();
  step(1);
  // near takes 10 × 1 = 10 across and 40 × 0.25 = 10 up from the parallax's own move.
  parallax->setPosition(parallax->getPosition() + qw::Vec2{10, 40});
  step(1);
  EXPECT_NEAR(near->getPositionX(), nearStart.x + 10, 1e-3);
  EXPECT_NEAR(near->getPositionY(), nearStart.y + 10, 1e-3);
}

TEST_F(LHParallaxTest, AFollowedNodeThatLeavesIsLetGo) {
  ASSERT_TRUE(runParallax("h"));
  step(1);
  hero->removeFromParent();
  step(2);
  EXPECT_TRUE(loggedContaining("parallax parallax: the node it followed has left the level"));
  auto* parallax = dynamic_cast<LHParallax*>(scene_->getChildNodeWithName("parallax"));
  // The link must be cleared as well as reported, or later steps would still work from a node that
  // is no longer in the level.
  EXPECT_EQ(parallax->followedNode(), nullptr);
}

TEST_F(LHParallaxTest, RatiosThatAreNotNumbersHoldStillAndNegativeOnesAreReported) {
  // The level is run directly because runParallax succeeds only when far, near and hero exist, and
  // this level has none of them.
  ASSERT_TRUE(
      run(level({node("LHGameWorldNode", "world", {},
                      {node("LHParallax", "parallax", {},
                            {node("LHParallaxLayer", "odd", {{"xRatio", "nan"}, {"yRatio", -0.5}})})})})));
  EXPECT_TRUE(
      logged("WARNING: parallax layer odd: xRatio is not a number; the layer holds still on that axis."));
  EXPECT_TRUE(
      logged("WARNING: parallax layer odd: yRatio is -0.5; the layer moves against what it follows."));
  auto* odd = dynamic_cast<LHParallaxLayer*>(scene_->getChildNodeWithName("odd"));
  ASSERT_NE(odd, nullptr);
  EXPECT_FLOAT_EQ(odd->getRatioX(), 0.0f);
  // With nothing to follow, the parallax's own move is the displacement. A NaN ratio kept as it
  // was would make the layer's x NaN here, since NaN times any number is NaN.
  scene_->getChildNodeWithName("parallax")->setPosition(20, 20);
  step(1);
  EXPECT_TRUE(std::isfinite(odd->getPositionX()));
}

}  // namespace
