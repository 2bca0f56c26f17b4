/*
 * Plays a small skeleton from keyframes and checks that its bones take the right pose and that
 * nodes tied to them follow. runSkeleton builds the level data, runs it and fills root, arm and
 * hand, so a test must assert its result before using them. The tests then advance the level with
 * step and measure the hand in the arm's own space, where a carried node should not move. Keyframe
 * 10 is reached after 60 steps, which is one second. The last test reads a single keyframe without
 * a level.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "levelkit/LHBone.h"
#include "levelkit/LHBoneFrame.h"
#include "levelkit/LHBoneNodes.h"
#include "levelkit/LHNodeTransform.h"
#include "levelkit/LHRootBoneProperty.h"
#include "levelkit/MotionTestSupport.h"

namespace {

using namespace levelkit::test;

// A unit position for a nested node `dx`, `dy` points from its parent's centre (y up).
std::string nested(double dx, double dy) {
  // Dividing by the 375 × 667 design size gives unit values, and the minus sign turns y up into
  // the file's y down: nested(80, 10) gives {0.213333, -0.014993}. to_string keeps six decimals,
  // which costs less than 0.001 points, within the tolerances used below.
  return "{" + std::to_string(dx / 375.0) + ", " + std::to_string(-dy / 667.0) + "}";
}

qw::ValueMap bone(const std::string& name, const std::string& at, qw::ValueMap extra = {},
                  qw::ValueVector children = {}) {
  // The position passed as `at` replaces a generalPosition already in extra.
  extra.insert_or_assign("generalPosition", at);
  return node("LHBone", name, std::move(extra), std::move(children));
}

qw::ValueMap info(const char* position, double rotation) {
  return qw::ValueMap{{"pos", std::string(position)}, {"rot", rotation}};
}

float angleDifference(float a, float b) {
  // Adding 720 keeps the fmod operand from going negative for differences down to -720, so the
  // result lies above -180 and up to 180. For 350 against 10: 1060 mod 360 = 340, which becomes
  // -20.
  const double d = std::fmod(static_cast<double>(a) - b + 720.0, 360.0);
  return static_cast<float>(d > 180.0 ? d - 360.0 : d);
}

class LHBoneTest : public MotionTest {
 protected:
  // root (at the design centre) holds arm (50 right), stiff (rigid, 30 down),
  // loose (40 up) and the bone nodes: hand (80 right, 10 up), carried by arm.
  bool runSkeleton(qw::ValueVector frames,
                   qw::ValueVector armConnections = {qw::ValueMap{{"nodeName", "hand"}}}) {
    // The arm lists what it carries by node name. The hand sits under LHBoneNodes, beside the
    // bones and not under arm, so it can follow the arm's turn only through that connection.
    const qw::ValueMap skeleton = withAnimations(
        bone("root", "{0.5, 0.5}", {},
             {bone("arm", nested(50, 0), {{"connections", armConnections}}),
              bone("stiff", nested(0, -30), {{"rigid", true}}), bone("loose", nested(0, 40)),
              node("LHBoneNodes", "nodes", {},
                   {node("LHNode", "hand", {{"size", "{20, 10}"}, {"generalPosition", nested(80, 10)}})})}),
        {animation({}, {property("LHRootBoneProperty", std::move(frames))})});
    if (!run(level({node("LHGameWorldNode", "world", {}, {skeleton})}))) return false;
    root = dynamic_cast<LHBone*>(scene_->getChildNodeWithName("root"));
    arm = dynamic_cast<LHBone*>(scene_->getChildNodeWithName("arm"));
    hand = scene_->getChildNodeWithName("hand");
    return root && arm && hand;
  }
  // Positions here are in points with y down, so {0, 30} for stiff is the same place as the 30
  // down in runSkeleton. Frame 10 moves the root 100 right, turns arm from 350 to 90 and asks for
  // a new place for the rigid bone. It leaves out loose, to show what a bone without an end pose
  // does.
  static qw::ValueVector walkFrames() {
    return {keyframe(0, "bonesInfo",
                     qw::ValueMap{{"__rootBone__", info("{187.5, 333.5}", 0)},
                                  {"arm", info("{50, 0}", 350)},
                                  {"stiff", info("{0, 30}", 0)},
                                  {"loose", info("{0, -40}", 0)}}),
            keyframe(10, "bonesInfo",
                     qw::ValueMap{{"__rootBone__", info("{287.5, 333.5}", 0)},
                                  {"arm", info("{50, 0}", 90)},
                                  {"stiff", info("{100, 100}", 180)}})};
  }
  // The hand's anchor in the arm's space and its angle against the arm.
  qw::Vec2 handInArm() const { return arm->convertToNodeSpace(hand->convertToWorldSpaceAR({0, 0})); }
  // The hand and the arm have different parents, so both rotations are taken to world angles
  // before they are compared.
  float handAngleAgainstArm() const {
    return angleDifference(LHNodeTransform::convertToWorldAngle(hand->getParent(), hand->getRotation()),
                           LHNodeTransform::convertToWorldAngle(arm->getParent(), arm->getRotation()));
  }

  // Plain pointers into the running scene, refilled by each runSkeleton call and not owned here.
  LHBone* root = nullptr;
  LHBone* arm = nullptr;
  qw::Node* hand = nullptr;
};

TEST_F(LHBoneTest, RootsAreBonesWithoutABoneAbove) {
  ASSERT_TRUE(runSkeleton(walkFrames()));
  EXPECT_TRUE(root->isRoot());
  EXPECT_FALSE(arm->isRoot());
  EXPECT_EQ(arm->getRootBone(), root);
  EXPECT_EQ(arm->getRootBoneNodes(), scene_->getChildNodeWithName("nodes"));
  EXPECT_TRUE(LHBone::isLHBone(arm));
  EXPECT_FALSE(LHBone::isLHBone(hand));
  EXPECT_TRUE(dynamic_cast<LHBone*>(scene_->getChildNodeWithName("stiff"))->getIsRigid());
}

TEST_F(LHBoneTest, CarriedNodesKeepTheirOffsetAndAngleWhileTheSkeletonWalks) {
  ASSERT_TRUE(runSkeleton(walkFrames()));
  ASSERT_EQ(arm->getConnections().size(), 1u);
  EXPECT_EQ(arm->getConnections()[0]->getConnectedNode(), hand);  // found as the level loaded
  const qw::Vec2 offset = handInArm();
  EXPECT_NEAR(offset.x, 30.0f, 1e-3);  // 80 - 50 across, 10 up, as placed
  EXPECT_NEAR(offset.y, 10.0f, 1e-3);
  const float angle = handAngleAgainstArm();
  const qw::Vec2 stiffAt = scene_->getChildNodeWithName("stiff")->getPosition();
  const qw::Vec2 looseAt = scene_->getChildNodeWithName("loose")->getPosition();

  // The steps add up to 60, so the offset is checked at the start, a quarter, half and the end of
  // the walk.
  for (int frames : {1, 14, 15, 30}) {
    step(frames);
    EXPECT_NEAR(handInArm().x, offset.x, 1e-2);
    EXPECT_NEAR(handInArm().y, offset.y, 1e-2);
    EXPECT_NEAR(angleDifference(handAngleAgainstArm(), angle), 0.0f, 1e-2);
  }
  // 60 frames: the end pose. 350 to 90 turns forwards through 0; the root walked 100 right.
  EXPECT_NEAR(arm->getRotation(), 90.0f, 1e-3);
  EXPECT_NEAR(root->getPositionX(), 287.5f, 1e-3);
  // The rigid bone turned but kept its place; the bone without an end keyframe stayed.
  EXPECT_NEAR(scene_->getChildNodeWithName("stiff")->getRotation(), 180.0f, 1e-3);
  EXPECT_EQ(scene_->getChildNodeWithName("stiff")->getPosition(), stiffAt);
  EXPECT_EQ(scene_->getChildNodeWithName("loose")->getPosition(), looseAt);
}

TEST_F(LHBoneTest, BonesTurnTheShortWayBetweenKeyframes) {
  ASSERT_TRUE(runSkeleton(walkFrames()));
  step(6);  // 0.1 s: a tenth of the way from 350 to 90 the short way (100 degrees)
  // 350 + 10 reads as 360, not 0: the angle is not wrapped on the way, though at the end it lands
  // on the keyframe's own 90.
  EXPECT_NEAR(arm->getRotation(), 360.0f, 1e-3);
}

TEST_F(LHBoneTest, MissingCarriedNodesAndMisplacedPropertiesAreReported) {
  ASSERT_TRUE(runSkeleton(walkFrames(), {qw::ValueMap{{"nodeName", "nobody"}}, qw::ValueMap{}}));
  EXPECT_TRUE(
      logged("WARNING: bone arm: no node named nobody among its skeleton's bone nodes; it carries nothing "
             "until one appears."));
  // Loading logs the missing name, so that check has to come before the log is cleared. The empty
  // log after 30 steps then proves that moving bones adds nothing.
  clearLog();
  const qw::Vec2 handAt = hand->getPosition();
  step(30);
  EXPECT_EQ(hand->getPosition(), handAt);
  EXPECT_TRUE(logLines().empty());                                   // reported once, not on every move
  EXPECT_EQ(arm->getConnections()[1]->getConnectedNode(), nullptr);  // no name: carries nothing, silently

  // A root-bone property on a bone that is not a root does nothing.
  qw::ValueMap inner = withAnimations(bone("inner", nested(0, 0)),
                                      {animation({}, {property("LHRootBoneProperty", walkFrames())})});
  // Built under arm while the level runs, inner has a bone above it, so its property must not pose
  // anything even though its keyframes are valid.
  qw::Node* made = LHNodeProtocol::createLHNodeWithDictionary(inner, arm);
  ASSERT_NE(made, nullptr);
  EXPECT_TRUE(loggedContaining("it poses a skeleton, but the node is not a root bone; it does nothing."));
  const qw::Vec2 innerAt = made->getPosition();
  step(10);
  EXPECT_EQ(made->getPosition(), innerAt);
}

TEST(LHBoneFrameTest, ReadsEveryBoneAndLeavesOutBadEntries) {
  // Bone a alone is usable: the rotation of b is infinite and the position of c has a letter for
  // x. A bad entry is dropped by itself and does not cost the frame its other bones.
  const qw::ValueMap dict = keyframe(3, "bonesInfo",
                                     qw::ValueMap{{"a", info("{1, 2}", 30)},
                                                  {"b", qw::ValueMap{{"pos", "{1, 2}"}, {"rot", "inf"}}},
                                                  {"c", qw::ValueMap{{"pos", "{x, 2}"}, {"rot", 1.0}}}});
  qw::RefPtr<LHBoneFrame> frame = LHBoneFrame::createWithDictionary(dict, nullptr);
  EXPECT_EQ(frame->frameNumber(), 3);
  EXPECT_EQ(frame->boneCount(), 1u);
  ASSERT_NE(frame->boneFrameInfoForBoneNamed("a"), nullptr);
  EXPECT_EQ(frame->boneFrameInfoForBoneNamed("a")->position(), qw::Vec2(1, 2));
  EXPECT_FLOAT_EQ(frame->boneFrameInfoForBoneNamed("a")->rotation(), 30.0f);
  // A dropped bone reads as null, so a caller must test the result before using it.
  EXPECT_EQ(frame->boneFrameInfoForBoneNamed("b"), nullptr);
}

}  // namespace
