/*
 * Writes small levels with keyframed animations, loads them and checks what the animations do to
 * the nodes. The table-driven tests set the animation's time directly and read the node at once.
 * The playing tests run the scene, advance it with step at 60 frames a second and look at the
 * nodes, the log and the scene's record of callbacks. Unless a spec says otherwise, an animation
 * is called walk, is active and lasts 10 frames at 10 a second, so six engine frames make one
 * animation frame and 60 make a pass.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/SpriteFrame.h"
#include "levelkit/LHAnimation.h"
#include "levelkit/LHAnimationProperty.h"
#include "levelkit/LHNode.h"
#include "levelkit/LHSprite.h"
#include "levelkit/MotionTestSupport.h"

namespace {

using namespace levelkit::test;

using Reading = std::vector<float>;

// --- property values at and between keyframes, one row per kind ---------------------------------

struct PropertyCase {
  // Names the row's test and appears in its failure messages.
  const char* label;
  const char* type;
  // The key under which a keyframe keeps its values, themselves keyed by node uuid.
  const char* valueKey;
  qw::Value begin;  // at frame 0
  qw::Value end;    // at frame 10
  bool children;    // the animation sits on the target's parent
  bool nested;      // the target sits in a 100 x 50 node rather than in the layer
  // Picks the numbers to compare from the target, whichever node carries the animation.
  std::function<Reading(const qw::Node&)> read;
  Reading atBegin, halfway, atEnd;
};

Reading position(const qw::Node& n) { return {n.getPositionX(), n.getPositionY()}; }
Reading rotation(const qw::Node& n) { return {n.getRotation()}; }
Reading scale(const qw::Node& n) { return {n.getScaleX(), n.getScaleY()}; }
// Opacity is turned into a float so that all kinds of reading share one type and one comparison.
Reading opacity(const qw::Node& n) { return {static_cast<float>(n.getOpacity())}; }

// Each table row runs as a test of its own, with a fixture of its own.
class LHAnimationProperties : public MotionTest, public ::testing::WithParamInterface<PropertyCase> {};

TEST_P(LHAnimationProperties, ValuesAtAndBetweenKeyframes) {
  const PropertyCase& c = GetParam();
  // Two keyframes for uuid t, ten frames apart, so frame 5 is exactly half way.
  const qw::ValueVector frames{keyframe(0, c.valueKey, qw::ValueMap{{"t", c.begin}}),
                               keyframe(10, c.valueKey, qw::ValueMap{{"t", c.end}})};
  // Left inactive, so the time comes only from the setCurrentFrame calls below.
  const qw::ValueMap anim = animation({.active = false}, {property(c.type, frames)});
  qw::ValueMap target = node("LHNode", "target", {{"uuid", "t"}});
  // The 100 x 50 size puts the holder's centre at (50, 25), from which the nested rows measure
  // their points.
  qw::ValueMap holder = node("LHNode", "holder", {{"uuid", "h"}, {"size", "{100, 50}"}});
  // The animation goes onto its node before the target is placed in the holder or the layer, since
  // the level is written from those.
  if (!c.children) target = withAnimations(target, {anim});
  if (c.children) holder = withAnimations(holder, {anim});
  const bool inHolder = c.children || c.nested;
  // A target that belongs in the layer leaves a plain node x in the holder, so the holder has one
  // child in every row.
  holder.insert_or_assign("children",
                          qw::ValueVector{inHolder ? qw::Value(target) : qw::Value(node("LHNode", "x"))});
  qw::ValueVector layer{holder};
  if (!inHolder) layer.push_back(target);
  writePlist("Published/Props.lhplist", level({node("LHGameWorldNode", "world", {}, layer)}));
  // The scene is loaded but not run; no frame passes between the readings.
  qw::RefPtr<LHScene> scene = LHScene::createWithContentOfFile("Published/Props.lhplist");
  ASSERT_TRUE(scene);
  // The children kinds are looked up on the holder, yet the values are read from the target below
  // it.
  auto* animated =
      dynamic_cast<LHNodeAnimationProtocol*>(scene->getChildNodeWithName(c.children ? "holder" : "target"));
  ASSERT_NE(animated, nullptr);
  LHAnimation* walk = animated->getAnimationWithName("walk");
  ASSERT_NE(walk, nullptr);
  const qw::Node& read = *scene->getChildNodeWithName("target");

  // Sets the time, which moves the node at once, and compares every component. A wrong number of
  // components leaves only this call, before the loop could index past the end, and the other
  // frames are still checked.
  const auto expectNear = [&](double frame, const Reading& expected) {
    walk->setCurrentFrame(frame);
    const Reading got = c.read(read);
    ASSERT_EQ(got.size(), expected.size());
    for (std::size_t i = 0; i < got.size(); ++i)
      EXPECT_NEAR(got[i], expected[i], 1e-3) << c.label << " frame " << frame;
  };
  expectNear(0, c.atBegin);
  expectNear(5, c.halfway);
  expectNear(10, c.atEnd);
  expectNear(20, c.atEnd);  // past the end: held at the total time
}

// Some rows pin down how values in between are formed. Position {100, 100} becomes y 667 - 100 =
// 567, and nested {10, 20} becomes (50 + 10, 25 - 20) = (60, 5). Rotation passes 360 half way
// without wrapping to 0, but ends on the keyframe's own 10 and not on 370. Half of 255 is 127.5,
// and the opacity is cut to 127. From -90 to 90 is exactly half a turn, which goes the negative
// way, through -180.
INSTANTIATE_TEST_SUITE_P(
    Table, LHAnimationProperties,
    ::testing::Values(
        // Keyframe points are in points, y down, from the design area's top-left (667 high).
        PropertyCase{"Position",
                     "LHPositionProperty",
                     "positions",
                     "{0, 0}",
                     "{100, 100}",
                     false,
                     false,
                     position,
                     {0, 667},
                     {50, 617},
                     {100, 567}},
        // ... and from the parent's centre for nested nodes (parent 100 x 50).
        PropertyCase{"NestedPosition",
                     "LHPositionProperty",
                     "positions",
                     "{0, 0}",
                     "{10, 20}",
                     false,
                     true,
                     position,
                     {50, 25},
                     {55, 15},
                     {60, 5}},
        // 350 to 10 turns the short way, through 360.
        PropertyCase{"Rotation",
                     "LHRotationProperty",
                     "rotations",
                     350.0,
                     10.0,
                     false,
                     false,
                     rotation,
                     {350},
                     {360},
                     {10}},
        PropertyCase{"Scale",
                     "LHScaleProperty",
                     "scales",
                     "{1, 1}",
                     "{3, 2}",
                     false,
                     false,
                     scale,
                     {1, 1},
                     {2, 1.5f},
                     {3, 2}},
        PropertyCase{"Opacity",
                     "LHOpacityProperty",
                     "opacities",
                     0.0,
                     255.0,
                     false,
                     false,
                     opacity,
                     {0},
                     {127},
                     {255}},
        PropertyCase{"ChildrenPositions",
                     "LHChildrenPositionsProperty",
                     "positions",
                     "{0, 0}",
                     "{-20, 40}",
                     true,
                     true,
                     position,
                     {50, 25},
                     {40, 5},
                     {30, -15}},
        PropertyCase{"ChildrenRotations",
                     "LHChildrenRotationsProperty",
                     "rotations",
                     -90.0,
                     90.0,
                     true,
                     true,
                     rotation,
                     {-90},
                     {-180},
                     {90}},
        PropertyCase{"ChildrenScales",
                     "LHChildrenScalesProperty",
                     "scales",
                     "{2, 2}",
                     "{0, 1}",
                     true,
                     true,
                     scale,
                     {2, 2},
                     {1, 1.5f},
                     {0, 1}},
        PropertyCase{"ChildrenOpacities",
                     "LHChildrenOpacitiesProperty",
                     "opacities",
                     255.0,
                     55.0,
                     true,
                     true,
                     opacity,
                     {255},
                     {155},
                     {55}}),
    [](const ::testing::TestParamInfo<PropertyCase>& param) { return std::string(param.param.label); });

// Turns lie from -180 up to but not including 180, so a tie goes the negative way: 0 to 180 gives
// -180. Full circles drop out: 0 to 540 leaves 180, again -180, and -720 to 90 leaves 90. 0 to
// -190 is shorter the other way, 170.
TEST(LHAnimationTurns, TheShorterWayRound) {
  // Each row holds the start angle, the end angle and the expected turn, in degrees.
  const double cases[][3] = {{350, 10, 20},  {10, 350, -20}, {0, 180, -180}, {0, 540, -180},
                             {-720, 90, 90}, {90, 90, 0},    {0, -190, 170}};
  for (const auto& c : cases) EXPECT_DOUBLE_EQ(LHShortestTurn(c[0], c[1]), c[2]) << c[0] << " to " << c[1];
}

// --- timing and the scene's callbacks -----------------------------------------------------------

class LHAnimationPlaying : public MotionTest {
 protected:
  // A node walking from {0, 0} to {100, 0} in the game world.
  levelkit::test::MotionScene* runWalker(const AnimationSpec& spec, qw::ValueVector more = {}) {
    // 100 points over ten animation frames: with the default rate the walker moves 10 points in
    // six engine frames.
    const qw::ValueVector frames{keyframe(0, "positions", qw::ValueMap{{"w", "{0, 0}"}}),
                                 keyframe(10, "positions", qw::ValueMap{{"w", "{100, 0}"}})};
    qw::ValueVector animations{animation(spec, {property("LHPositionProperty", frames)})};
    // The extras come after the walk, which matters because the last active animation in the list
    // is the one that plays.
    for (qw::Value& extra : more) animations.push_back(std::move(extra));
    return run(level({node("LHGameWorldNode", "world", {},
                           {withAnimations(node("LHNode", "walker", {{"uuid", "w"}}), animations)})}));
  }
  // Looked up anew on each call, so it gives null once the node has been removed, not a stale
  // pointer.
  qw::Node* walker() const { return scene_->getChildNodeWithName("walker"); }
};

// A pass ends on the first frame past its total time, not on the frame that reaches it. Frame 60
// stands exactly at 1 s and still belongs to the first pass; frame 61 ends it. The next pass
// starts again from zero without the overshoot, so it takes another 61 frames and ends in frame
// 122.
TEST_F(LHAnimationPlaying, PassesEndOnTheFirstFrameBeyondTheTotalAndTheSceneHearsEach) {
  auto* scene = runWalker({.repetitions = 2});
  ASSERT_NE(scene, nullptr);
  step(30);  // 0.5 s of the 1 s pass
  EXPECT_NEAR(walker()->getPositionX(), 50.0f, 1e-3);
  step(33);  // 1.05 s
  EXPECT_EQ(scene->repetitions, (decltype(scene->repetitions){{"walk", 61}}));
  EXPECT_TRUE(scene->finished.empty());
  step(63);  // 2.1 s
  // The last pass is reported as finished only, not as one more repetition, so the first list
  // stays at one entry.
  EXPECT_EQ(scene->repetitions.size(), 1u);
  EXPECT_EQ(scene->finished, (decltype(scene->finished){{"walk", 122}}));
  // Shown at the total time; no longer the active animation; nothing changes any more.
  EXPECT_FLOAT_EQ(walker()->getPositionX(), 100.0f);
  auto* protocol = dynamic_cast<LHNodeAnimationProtocol*>(walker());
  EXPECT_EQ(protocol->getActiveAnimation(), nullptr);
  // A spot off the walk's path: if the finished animation still wrote positions, the next 30
  // frames would overwrite it.
  walker()->setPosition(7, 7);
  step(30);
  EXPECT_EQ(walker()->getPosition(), qw::Vec2(7, 7));
  EXPECT_EQ(scene->finished.size(), 1u);
}

TEST_F(LHAnimationPlaying, NoRepetitionsLoopsForEverReportingEveryPass) {
  // Three animation frames at 30 a second take 0.1 s, which is six engine frames.
  auto* scene = runWalker({.repetitions = 0, .totalFrames = 3, .fps = 30});  // 0.1 s a pass
  ASSERT_NE(scene, nullptr);
  step(7 * 3);
  EXPECT_EQ(scene->repetitions.size(), 3u);  // a pass lasts seven frames: six to the end, one beyond
  EXPECT_TRUE(scene->finished.empty());
}

TEST_F(LHAnimationPlaying, TheLastActiveAnimationWinsAndOperationsWorkByName) {
  // Both animations are active in the level. The second has no properties, so while it is the
  // active one nothing moves the walker.
  auto* scene = runWalker({.name = "first"}, {animation({.name = "second"}, {})});
  ASSERT_NE(scene, nullptr);
  auto* protocol = dynamic_cast<LHNodeAnimationProtocol*>(walker());
  ASSERT_EQ(protocol->getAnimations().size(), 2u);
  EXPECT_EQ(protocol->getActiveAnimation(), protocol->getAnimationWithName("second"));

  EXPECT_TRUE(protocol->setActiveAnimationWithName("first"));
  step(30);
  EXPECT_NEAR(walker()->getPositionX(), 50.0f, 1e-3);
  // Pausing keeps the time reached: after ten idle frames, playing on for six adds 10 points to
  // the 50.
  protocol->pauseActiveAnimation();
  step(10);
  EXPECT_NEAR(walker()->getPositionX(), 50.0f, 1e-3);
  protocol->playActiveAnimation();
  step(6);
  EXPECT_NEAR(walker()->getPositionX(), 60.0f, 1e-3);
  // Restarting goes back to time zero, so six frames lead to 10 and not to 70.
  protocol->restartActiveAnimation();
  step(6);
  EXPECT_NEAR(walker()->getPositionX(), 10.0f, 1e-3);

  // Emptied first, so that the warning found below can only come from the next call.
  clearLog();
  // An unknown name returns false and leaves the active animation as it was.
  EXPECT_FALSE(protocol->setActiveAnimationWithName("run"));
  EXPECT_TRUE(logged("WARNING: node walker has no animation named run; its animation is unchanged."));
  EXPECT_EQ(protocol->getActiveAnimation(), protocol->getAnimationWithName("first"));
}

TEST_F(LHAnimationPlaying, HiddenNodesAnimateAndAPausedDirectorHoldsThem) {
  ASSERT_NE(runWalker({}), nullptr);
  walker()->setVisible(false);
  step(30);
  EXPECT_NEAR(walker()->getPositionX(), 50.0f, 1e-3);
  qw::Director::getInstance().pause();
  // Without the pause these 30 frames would carry the walker from 50 to 100.
  step(30);
  qw::Director::getInstance().resume();
  EXPECT_NEAR(walker()->getPositionX(), 50.0f, 1e-3);
}

TEST_F(LHAnimationPlaying, ASceneMayRemoveTheNodeWhenItsAnimationEnds) {
  auto* scene = runWalker({});
  ASSERT_NE(scene, nullptr);
  // The node is removed from inside the callback, while its own animation is reporting the end.
  scene->onFinished = [](LHAnimation* animation) { animation->animatedNode()->removeFromParent(); };
  // The pass ends in frame 61, so nine more frames run with the node gone.
  step(70);
  EXPECT_EQ(scene->finished.size(), 1u);
  EXPECT_EQ(walker(), nullptr);
}

TEST_F(LHAnimationPlaying, ATimeBeforeTheFirstKeyframeChangesNothing) {
  // The first keyframe is at animation frame 5, which is 0.5 s or 30 engine frames after the
  // start.
  const qw::ValueVector frames{keyframe(5, "rotations", qw::ValueMap{{"r", 90.0}}),
                               keyframe(10, "rotations", qw::ValueMap{{"r", 180.0}})};
  ASSERT_NE(run(level({node("LHGameWorldNode", "world", {},
                            {withAnimations(node("LHNode", "turner", {{"uuid", "r"}, {"rotation", 12.0}}),
                                            {animation({}, {property("LHRotationProperty", frames)})})})})),
            nullptr);
  // One frame short of the first keyframe the node still has the rotation of 12 from the level;
  // the next frame lands on the keyframe and sets 90.
  step(29);
  EXPECT_FLOAT_EQ(scene_->getChildNodeWithName("turner")->getRotation(), 12.0f);
  step(1);
  EXPECT_FLOAT_EQ(scene_->getChildNodeWithName("turner")->getRotation(), 90.0f);
}

// --- sprite frames and subproperties ------------------------------------------------------------

TEST_F(LHAnimationPlaying, SpriteFramesChangeAtTheirKeyframesOncePerPass) {
  // The sprite starts with closeBtn in the level, so seeing playBtn after one step proves that the
  // first keyframe was applied.
  const qw::ValueVector frames{keyframe(0, "spriteSheetName", "playBtn"),
                               keyframe(5, "spriteSheetName", "closeBtn")};
  ASSERT_NE(
      run(level({node(
          "LHUINode", "ui", {},
          {withAnimations(node("LHSprite", "face",
                               {{"imageFileName", "SpriteSheet1.png"},
                                {"relativeImagePath", "Published/"},
                                {"spriteName", "closeBtn"}}),
                          {animation({.repetitions = 0}, {property("LHSpriteFrameProperty", frames)})})})})),
      nullptr);
  auto* face = dynamic_cast<LHSprite*>(scene_->getChildNodeWithName("face"));
  ASSERT_NE(face, nullptr);
  step(1);
  EXPECT_EQ(face->getSpriteFrameName(), "playBtn");
  // Within a pass a frame is shown once: a picture the game sets meanwhile stays.
  ASSERT_TRUE(face->setSpriteFrameWithName("closeBtn"));
  step(10);
  EXPECT_EQ(face->getSpriteFrameName(), "closeBtn");
  // Set back to playBtn by hand, so that closeBtn at frame 30 has to come from the second
  // keyframe.
  ASSERT_TRUE(face->setSpriteFrameWithName("playBtn"));
  step(19);  // frame 30 = 0.5 s: the second keyframe
  EXPECT_EQ(face->getSpriteFrameName(), "closeBtn");
  step(32);  // the pass ends in frame 61; frame 62 shows the first keyframe again
  EXPECT_EQ(face->getSpriteFrameName(), "playBtn");
}

TEST_F(LHAnimationPlaying, ASubpropertyTakesOverOneDescendantOfAChildrenProperty) {
  // The shared property would take both a and b from 0 to 200.
  const qw::ValueVector shared{keyframe(0, "opacities", qw::ValueMap{{"a", 0.0}, {"b", 0.0}}),
                               keyframe(10, "opacities", qw::ValueMap{{"a", 200.0}, {"b", 200.0}})};
  // The subproperty holds b at a constant 100, which sets it apart from the shared ramp.
  const qw::ValueVector own{keyframe(0, "opacities", qw::ValueMap{{"b", 100.0}}),
                            keyframe(10, "opacities", qw::ValueMap{{"b", 100.0}})};
  // Subproperties are keyed by the uuid of the descendant they take over. The key nobody matches
  // no node in the group and has to be reported without harming the entry for b.
  const qw::ValueMap children =
      property("LHChildrenOpacitiesProperty", shared,
               {{"subproperties", qw::ValueMap{{"b", property("LHOpacityProperty", own)},
                                               {"nobody", property("LHOpacityProperty", own)}}}});
  ASSERT_NE(
      run(level({node(
          "LHGameWorldNode", "world", {},
          {withAnimations(node("LHNode", "group", {{"uuid", "g"}},
                               {node("LHNode", "a", {{"uuid", "a"}}), node("LHNode", "b", {{"uuid", "b"}})}),
                          {animation({}, {children})})})})),
      nullptr);
  EXPECT_TRUE(
      logged("WARNING: animation walk of node group: its subproperty for uuid nobody names no animated "
             "node below it; it is skipped."));
  // Here the ramp of a happens to meet the constant 100 of b.
  step(30);
  EXPECT_EQ(scene_->getChildNodeWithName("a")->getOpacity(), 100);
  EXPECT_EQ(scene_->getChildNodeWithName("b")->getOpacity(), 100);
  // At animation frame 7.5 the two differ: a has reached 200 * 0.75 = 150 while b stays at 100,
  // which shows the subproperty at work.
  step(15);
  EXPECT_EQ(scene_->getChildNodeWithName("a")->getOpacity(), 150);
  EXPECT_EQ(scene_->getChildNodeWithName("b")->getOpacity(), 100);
}

// --- bad input: reported, and the level plays on --------------------------------------------------

TEST_F(LHAnimationPlaying, BadRatesLengthsAndValuesAreReportedAndSkipped) {
  // Only the keyframes at 0 and 10 hold a usable value for w. Frame 5 names another uuid and frame
  // 8 is too large for a float, so the node moves in one straight line from 0 to 100.
  const qw::ValueVector gappy{
      keyframe(0, "positions", qw::ValueMap{{"w", "{0, 0}"}}),
      keyframe(5, "positions", qw::ValueMap{{"elsewhere", "{900, 900}"}}),
      keyframe(8, "positions", qw::ValueMap{{"w", "{1e50, 0}"}}),  // not a finite float
      keyframe(10, "positions", qw::ValueMap{{"w", "{100, 0}"}})};
  const qw::ValueVector strays{keyframe(0, "rotations", qw::ValueMap{{"ghost", 5.0}, {"w", "nan"}})};
  // Only gaps and still are left active; the others are there for their warnings and do not
  // compete to be played.
  qw::ValueVector animations{
      animation({.name = "gaps"}, {property("LHPositionProperty", gappy)}),
      animation({.name = "still", .fps = 0}, {}),
      animation({.name = "empty", .totalFrames = -3, .active = false}, {}),
      animation({.name = "strays", .active = false}, {property("LHChildrenRotationsProperty", strays)}),
      animation({.name = "face", .active = false},
                {property("LHSpriteFrameProperty", {keyframe(0, "spriteSheetName", "x")})}),
  };
  // "gaps" is the last active one that can play: "still" cannot.
  std::swap(animations[0], animations[1]);
  ASSERT_NE(run(level({node("LHGameWorldNode", "world", {},
                            {withAnimations(node("LHNode", "walker", {{"uuid", "w"}}), animations)})})),
            nullptr);
  EXPECT_TRUE(logged(
      "WARNING: animation still of node walker lasts 10 frames at 0 frames per second; it is not played."));
  EXPECT_TRUE(logged(
      "WARNING: animation empty of node walker lasts -3 frames at 10 frames per second; it is not played."));
  EXPECT_TRUE(logged(
      "WARNING: animation gaps of node walker: keyframe 5 holds no value for node walker (uuid w); the "
      "node moves only between the keyframes that do."));
  EXPECT_TRUE(
      logged("WARNING: animation strays of node walker: keyframes hold values for uuid ghost, which is no "
             "node below it; they are ignored."));
  // Only a part of this message is compared, unlike the full texts above.
  EXPECT_TRUE(loggedContaining(
      "animation face of node walker: it changes sprite frames, but the node is not a sprite"));

  auto* protocol = dynamic_cast<LHNodeAnimationProtocol*>(scene_->getChildNodeWithName("walker"));
  EXPECT_EQ(protocol->getActiveAnimation(), protocol->getAnimationWithName("gaps"));
  // 30 engine frames are animation frame 5: 50 points, as if the keyframes at 5 and 8 were not
  // there.
  step(30);  // halfway between the keyframes that hold a usable value for the node
  EXPECT_NEAR(scene_->getChildNodeWithName("walker")->getPositionX(), 50.0f, 1e-3);
  LHAnimation* still = protocol->getAnimationWithName("still");
  EXPECT_FALSE(still->isPlayable());
  // Making an unplayable animation active does not displace the one that is playing.
  still->setActive(true);
  EXPECT_EQ(protocol->getActiveAnimation(), protocol->getAnimationWithName("gaps"));
  // A time that is not a number is ignored, and the walker keeps its place at 50.
  protocol->getAnimationWithName("gaps")->setCurrentFrame(std::numeric_limits<double>::quiet_NaN());
  EXPECT_NEAR(scene_->getChildNodeWithName("walker")->getPositionX(), 50.0f, 1e-3);
}

}  // namespace
