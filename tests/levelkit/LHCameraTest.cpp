/*
 * Runs a level with a camera and checks where the view ends up, by reading the zoom and the
 * position of the game world layer that the camera shifts. The layer moves against the point
 * shown: at zoom 1 its position is the view centre (187.5, 333.5) minus that point. runWithCamera
 * builds the level and fills cam, layer and hero. A test then moves the hero or calls the camera
 * and steps the level before it reads the result. Thirty steps make half a second.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "levelkit/LHCamera.h"
#include "levelkit/LHGameWorldNode.h"
#include "levelkit/MotionTestSupport.h"

namespace {

using levelkit::test::level;
using levelkit::test::MotionTest;
using levelkit::test::node;

// Design 375 x 667 with a game world twice as wide: x from 0 to 750.
constexpr const char* kWideWorld = "{{0, 0}, {2, 1}}";

class LHCameraTest : public MotionTest {
 protected:
  // A hero in the game world (at 100, 333.5 in the layer) and a camera
  // following it; `camera` adds or replaces camera keys.
  bool runWithCamera(qw::ValueMap camera, const char* world = kWideWorld) {
    // The defaults give an active camera that follows the hero, stays inside the game world and
    // zooms from 1. The loop below writes the caller's keys over them, so a test names just what
    // it changes.
    qw::ValueMap keys{{"activeCamera", true},        {"restrictToGameWorld", true},
                      {"followedNodeUUID", "h"},     {"offset", "{0, 0}"},
                      {"zoomOnPinchOrScroll", true}, {"zoomValue", 1.0},
                      {"importantArea", "{0, 0}"},   {"generalPosition", "{0.5, 0.5}"}};
    for (auto& [key, value] : camera) keys.insert_or_assign(key, value);
    // Unit x times 375 gives the places in points: about 100 for the hero and 287.5 for the sign,
    // both halfway up at 333.5.
    qw::ValueMap root =
        level({node("LHGameWorldNode", "world", {},
                    {node("LHNode", "hero", {{"uuid", "h"}, {"generalPosition", "{0.2667, 0.5}"}}),
                     node("LHNode", "sign", {{"uuid", "s"}, {"generalPosition", "{0.7667, 0.5}"}})}),
               node("LHCamera", "camera", keys)});
    root.insert_or_assign("gameWorld", qw::ValueMap{{"general", std::string(world)}});
    if (!run(root)) return false;
    cam = dynamic_cast<LHCamera*>(scene_->getChildNodeWithName("camera"));
    layer = scene_->getGameWorldNode();
    hero = scene_->getChildNodeWithName("hero");
    return cam && layer && hero;
  }

  LHCamera* cam = nullptr;
  LHGameWorldNode* layer = nullptr;
  qw::Node* hero = nullptr;
};

TEST_F(LHCameraTest, FollowsTheNodeAndKeepsTheViewInsideTheGameWorld) {
  ASSERT_TRUE(runWithCamera({}));
  struct Stop {
    float heroX;
    float layerX;  // the layer's position that centres the hero, clamped to [-375, 0]
  };
  // Before clamping the layer's x is 187.5 − heroX: 100 gives 87.5, held at 0; 700 gives −512.5,
  // held at −375, which is 375 − 750. The last stop goes back to 300 to check that the view leaves
  // the limit again.
  const Stop stops[] = {{100, 0}, {500, -312.5f}, {700, -375}, {300, -112.5f}};
  for (const Stop& stop : stops) {
    hero->setPositionX(stop.heroX);
    step(1);
    EXPECT_NEAR(layer->getPositionX(), stop.layerX, 1e-3) << stop.heroX;
    EXPECT_NEAR(layer->getPositionY(), 0.0f, 1e-3);  // the world is as tall as the scene
  }
}

// With an important area the lead slides towards the side the hero heads for
// (so more of the way ahead shows) only after the hero turns, and stops at the
// area's edge: 75 points either side of the centre across, 66.7 up and down.
// The step that sees the turn only aims; the slide starts on the next one.
TEST_F(LHCameraTest, LookAheadSlidesToTheEdgeOfTheImportantAreaAfterATurn) {
  // A leg repeats one small move with a step of the level after each, so a change of sign in dx or
  // dy between legs is what makes a turn.
  struct Leg {
    float dx, dy;
    int steps;
    qw::Vec2 onScreen;  // where the hero stands in the view at the leg's end
  };
  struct Case {
    const char* label;
    bool smooth;
    std::vector<Leg> legs;
  };
  const qw::Vec2 centre{187.5f, 333.5f};
  // Half of the area's share of the design: 0.4 × 375 / 2 = 75 and 0.2 × 667 / 2 = 66.7.
  const float across = 75.0f, upDown = 66.7f;
  // The hero first stands at the right and lower edge, and setting off right or up does not change
  // that. In these cases the slide covers 10 points a step, or 5 when smoothed. On the third leg
  // across, one step aims and ten slide: 75 − 100 = −25. Ten more would reach −125 but stop at
  // −75. Smoothed, the same eleven steps end at 75 − 50 = 25.
  const Case cases[] = {
      {"across",
       false,
       {{10, 0, 20, {centre.x + across, centre.y - upDown}},
        {-10, 0, 20, {centre.x + across, centre.y - upDown}},
        {10, 0, 11, {centre.x - 25.0f, centre.y - upDown}},  // two thirds over
        {10, 0, 10, {centre.x - across, centre.y - upDown}},
        {-10, 0, 20, {centre.x + across, centre.y - upDown}}}},
      {"smoothed, at half the speed",
       true,
       {{10, 0, 5, {centre.x + across, centre.y - upDown}},
        {-10, 0, 5, {centre.x + across, centre.y - upDown}},
        {10, 0, 11, {centre.x + 25.0f, centre.y - upDown}}}},
      {"up and down",
       false,
       {{0, 10, 20, {centre.x + across, centre.y - upDown}},
        {0, -10, 11, {centre.x + across, centre.y + 33.3f}},
        {0, -10, 10, {centre.x + across, centre.y + upDown}},
        {0, 10, 20, {centre.x + across, centre.y - upDown}}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    // Each case runs a new level, which refills hero and layer, so no lead is carried over from
    // the case before.
    ASSERT_TRUE(runWithCamera(
        {{"restrictToGameWorld", false}, {"importantArea", "{0.4, 0.2}"}, {"smoothMovement", c.smooth}}));
    step(1);
    for (const Leg& leg : c.legs) {
      for (int i = 0; i < leg.steps; ++i) {
        hero->setPosition(hero->getPositionX() + leg.dx, hero->getPositionY() + leg.dy);
        step(1);
      }
      // At zoom 1 the layer's position plus the hero's position in the layer is where the hero
      // stands on the screen.
      EXPECT_NEAR(layer->getPositionX() + hero->getPositionX(), leg.onScreen.x, 0.05f)
          << leg.dx << ", " << leg.dy;
      EXPECT_NEAR(layer->getPositionY() + hero->getPositionY(), leg.onScreen.y, 0.05f)
          << leg.dx << ", " << leg.dy;
    }
  }
}

TEST_F(LHCameraTest, AWorldAsLargeAsTheSceneAllowsNoMovement) {
  // The clamping range across shrinks to 375 − 375 = 0, and likewise in height, so the layer stays
  // put however far the hero goes.
  ASSERT_TRUE(runWithCamera({}, "{{0, 0}, {1, 1}}"));
  for (const float x : {-200.0f, 0.0f, 187.5f, 900.0f}) {
    hero->setPosition(x, x);
    step(1);
    EXPECT_EQ(layer->getPosition(), qw::Vec2(0, 0)) << x;
  }
}

TEST_F(LHCameraTest, LockedXFollowsOnlyVertically) {
  ASSERT_TRUE(runWithCamera({{"restrictToGameWorld", false}, {"lockX", true}}));
  step(1);
  // The x that the first step settles on is the reference. The hero then goes right and 100 up,
  // and 333.5 − 433.5 = −100 must show in y alone.
  const float startX = layer->getPositionX();
  hero->setPosition(300, 433.5f);
  step(1);
  EXPECT_FLOAT_EQ(layer->getPositionX(), startX);
  EXPECT_NEAR(layer->getPositionY(), -100.0f, 1e-3);
}

TEST_F(LHCameraTest, TimedZoomRisesLinearlyAndStopsAtTheMinimum) {
  ASSERT_TRUE(runWithCamera({{"restrictToGameWorld", false}, {"followedNodeUUID", ""}}));
  step(1);
  EXPECT_FLOAT_EQ(cam->getMinimumZoom(), 0.1f);
  cam->zoomToValueInSeconds(2.0f, 0.5f);
  // 15 steps are 0.25 s, half of the duration, so the zoom is halfway from 1 to 2.
  step(15);
  EXPECT_NEAR(cam->getZoomValue(), 1.5f, 1e-3);
  step(15);
  EXPECT_FLOAT_EQ(cam->getZoomValue(), 2.0f);
  // The value is added to the current zoom: 2 − 5 = −3, which the minimum of 0.1 replaces.
  cam->zoomByValueInSeconds(-5.0f, 0.0f);  // below the minimum: stops there, at once
  step(1);
  EXPECT_FLOAT_EQ(cam->getZoomValue(), 0.1f);
}

TEST_F(LHCameraTest, ARestrictedCameraCannotZoomOutPastTheGameWorld) {
  ASSERT_TRUE(runWithCamera({}));
  EXPECT_FLOAT_EQ(cam->getMinimumZoom(), 1.0f);  // max(667 / 667, 375 / 750)
  // At zoom 1 the world just fills the height of the view, so anything smaller would show space
  // beyond it.
  cam->zoomToValueInSeconds(0.5f, 0.0f);
  step(1);
  EXPECT_FLOAT_EQ(cam->getZoomValue(), 1.0f);
}

TEST_F(LHCameraTest, PinchFromTwoRealFingersAndTheWheelZoomAroundTheirPoint) {
  ASSERT_TRUE(runWithCamera({{"restrictToGameWorld", false}, {"followedNodeUUID", ""}}));
  step(1);
  qw::Director& director = qw::Director::getInstance();
  // The two ids stand for two fingers. The Began phases get a step of their own, so both fingers
  // are down before the first move.
  director.queueTouch(qw::TouchPhase::Began, 1, {150, 300});
  director.queueTouch(qw::TouchPhase::Began, 2, {250, 300});
  step(1);
  // Two frames of both fingers moving apart: the first stores the distance,
  // the second pinches (opening: +0.2).
  for (const float spread : {10.0f, 20.0f}) {
    // The distance between the fingers goes from 100 to 120 and then to 140.
    director.queueTouch(qw::TouchPhase::Moved, 1, {150 - spread, 300});
    director.queueTouch(qw::TouchPhase::Moved, 2, {250 + spread, 300});
    step(1);
  }
  EXPECT_NEAR(cam->getZoomValue(), 1.2f, 1e-5);
  // The point between the fingers stays where it was on the screen.
  const qw::Vec2 centre = layer->convertToWorldSpace(layer->convertToNodeSpace({200, 300}));
  EXPECT_NEAR(centre.x, 200.0f, 1e-3);

  director.queueMouseScroll(0, 1, {200, 300});
  step(1);
  // A notch multiplies the zoom, by 1.025 up and 0.975 down, so one of each does not quite bring
  // it back: 1.025 × 0.975 = 0.999375.
  EXPECT_NEAR(cam->getZoomValue(), 1.2f * 1.025f, 1e-5);
  director.queueMouseScroll(0, -1, {200, 300});
  step(1);
  EXPECT_NEAR(cam->getZoomValue(), 1.2f * 1.025f * 0.975f, 1e-5);
}

TEST_F(LHCameraTest, GlidesToAPointAndBackAndRefusesASecondLook) {
  ASSERT_TRUE(runWithCamera({{"restrictToGameWorld", false}, {"followedNodeUUID", ""}}));
  step(1);
  EXPECT_NEAR(layer->getPositionX(), 0.0f, 1e-3);  // centred on (187.5, 333.5)
  // The point lies 100 right of the centre, so the layer travels from 0 to −100 and stands at −50
  // after half of the second.
  cam->lookAtPositionInSeconds({287.5f, 333.5f}, 1.0f);
  step(30);
  EXPECT_NEAR(layer->getPositionX(), -50.0f, 1e-2);
  clearLog();
  // The refused call must leave the first glide alone, which goes on to its end at −100.
  cam->lookAtPositionInSeconds({0, 0}, 1.0f);
  EXPECT_TRUE(
      logged("Camera is already looking somewhere. Please first reset lookAt by calling resetLookAt"));
  step(30);
  EXPECT_NEAR(layer->getPositionX(), -100.0f, 1e-2);
  EXPECT_TRUE(cam->isLookingAt());

  // Arrival does not end a look; the way back does. Here it runs from −100 to 0 in 30 steps, with
  // −50 at the middle.
  cam->resetLookAtInSeconds(0.5f);
  step(15);
  EXPECT_NEAR(layer->getPositionX(), -50.0f, 1e-2);
  step(15);
  EXPECT_NEAR(layer->getPositionX(), 0.0f, 1e-2);
  EXPECT_FALSE(cam->isLookingAt());
  clearLog();
  cam->resetLookAt();
  EXPECT_TRUE(logged("[ lookAtPosition: inSeconds:] must be used first. Cannot reset camera look."));
}

TEST_F(LHCameraTest, GlidesToANodeAndKeepsItInViewWhileItMoves) {
  ASSERT_TRUE(runWithCamera({{"restrictToGameWorld", false}, {"followedNodeUUID", ""}}));
  step(1);
  qw::Node* sign = scene_->getChildNodeWithName("sign");
  cam->lookAtNodeInSeconds(sign, 0.5f);
  step(30);
  EXPECT_NEAR(layer->getPositionX(), 187.5f - sign->getPositionX(), 1e-2);
  // After the glide the camera keeps tracking: with the sign at 287.5 the layer stands at −100,
  // and once the sign is 40 further right it must reach −140 in a single step.
  sign->setPositionX(sign->getPositionX() + 40);
  step(1);
  EXPECT_NEAR(layer->getPositionX(), 187.5f - sign->getPositionX(), 1e-2);
}

TEST_F(LHCameraTest, OnlyOneCameraIsActiveAfterSetActive) {
  ASSERT_TRUE(runWithCamera({}));
  // This camera is made active by its own data, so setActive on the first one has to switch it
  // off.
  qw::Node* second = LHNodeProtocol::createLHNodeWithDictionary(
      node("LHCamera", "second", {{"activeCamera", true}}), scene_.get());
  auto* other = dynamic_cast<LHCamera*>(second);
  ASSERT_NE(other, nullptr);
  EXPECT_TRUE(other->isActive());
  cam->setActive(true);
  EXPECT_TRUE(cam->isActive());
  EXPECT_FALSE(other->isActive());
  EXPECT_TRUE(LHCamera::isLHCamera(other));
  EXPECT_FALSE(LHCamera::isLHCamera(hero));
}

TEST_F(LHCameraTest, AFollowedNodeThatLeavesIsLetGoAndTheViewStays) {
  ASSERT_TRUE(runWithCamera({}));
  hero->setPositionX(500);
  step(1);
  const qw::Vec2 view = layer->getPosition();
  // Removal can destroy the node, so the test clears its own pointer at once, and the camera has
  // to let go of its reference by the next step.
  hero->removeFromParent();
  hero = nullptr;
  step(1);
  EXPECT_TRUE(
      logged("WARNING: camera camera: the node it followed has left the level; the view stays where it is."));
  EXPECT_EQ(cam->followedNode(), nullptr);
  step(5);
  EXPECT_EQ(layer->getPosition(), view);
}

TEST_F(LHCameraTest, BadZoomsAndDurationsAreReportedAndTheCameraGoesOn) {
  ASSERT_TRUE(runWithCamera({{"zoomValue", 0.0}, {"restrictToGameWorld", false}, {"followedNodeUUID", ""}}));
  EXPECT_TRUE(logged("WARNING: camera camera has the zoom 0; it starts at 1 instead."));
  step(1);
  EXPECT_FLOAT_EQ(cam->getZoomValue(), 1.0f);
  cam->zoomToValueInSeconds(3.0f, -2.0f);
  EXPECT_TRUE(logged("WARNING: camera camera: a zoom over -2 seconds; it happens at once."));
  step(1);
  EXPECT_FLOAT_EQ(cam->getZoomValue(), 3.0f);
  // None of these values may enter the camera's state, because a stored NaN or infinity would
  // spread through later sums for zoom and position.
  cam->zoomToValueInSeconds(std::numeric_limits<float>::quiet_NaN(), 1.0f);
  cam->pinchZoomWithScaleDeltaAndCenter(std::numeric_limits<float>::infinity(), {0, 0});
  cam->lookAtPositionInSeconds({100, 100}, std::numeric_limits<float>::infinity());
  step(1);
  EXPECT_FLOAT_EQ(cam->getZoomValue(), 3.0f);
  EXPECT_TRUE(std::isfinite(layer->getPositionX()));
  EXPECT_TRUE(std::isfinite(layer->getPositionY()));
}

TEST_F(LHCameraTest, TheFilesZoomAppliesOnceTheLevelHasLoaded) {
  // 1.5 lies above the restricted minimum of 1, so the limit cannot hide the value from the file.
  ASSERT_TRUE(runWithCamera({{"zoomValue", 1.5}}));
  step(1);
  EXPECT_FLOAT_EQ(cam->getZoomValue(), 1.5f);
}

TEST_F(LHCameraTest, KeyframesPlaceTheCameraOnThePointItShows) {
  // A camera keyframe {x, y} (y down) centres the view on that design point.
  const qw::ValueVector frames{
      levelkit::test::keyframe(0, "positions", qw::ValueMap{{"c", "{187.5, 333.5}"}}),
      levelkit::test::keyframe(10, "positions", qw::ValueMap{{"c", "{387.5, 333.5}"}})};
  const qw::ValueMap anim =
      levelkit::test::animation({}, {levelkit::test::property("LHPositionProperty", frames)});
  // The uuid c is the key under which the keyframes list the camera, and with no followed node the
  // animation alone decides the view.
  ASSERT_TRUE(
      runWithCamera({{"followedNodeUUID", ""}, {"uuid", "c"}, {"animations", qw::ValueVector{anim}}}));
  // Halfway to the second keyframe the point is 287.5, so the layer is at −100. The 40 steps after
  // that pass the last keyframe at step 60, and the view holds at 387.5, which gives −200.
  step(30);
  EXPECT_NEAR(layer->getPositionX(), -100.0f, 1e-2);
  step(40);
  EXPECT_NEAR(layer->getPositionX(), -200.0f, 1e-2);
}

}  // namespace
