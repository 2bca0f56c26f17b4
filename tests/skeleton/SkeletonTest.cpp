#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "engine/Geometry.h"
#include "skeleton/Skeleton.h"
#include "skeleton/SkeletonTestSupport.h"

namespace qw::skel {
namespace {

constexpr float kTolerance = 1e-4f;

// A root at (5, 5) turned 90 degrees and scaled by 2, and one child.
std::shared_ptr<SkeletonData> parentAndChild(Inherit inherit, BoneData child) {
  auto data = std::make_shared<SkeletonData>();
  BoneData root;
  root.name = "root";
  root.x = 5;
  root.y = 5;
  root.rotation = 90;
  root.scaleX = 2;
  root.scaleY = 2;
  data->bones.push_back(root);
  child.name = "child";
  child.index = 1;
  child.parent = 0;
  child.inherit = inherit;
  data->bones.push_back(child);
  return data;
}

void expectMatrix(const Bone& bone, float a, float b, float c, float d) {
  EXPECT_NEAR(bone.a, a, kTolerance);
  EXPECT_NEAR(bone.b, b, kTolerance);
  EXPECT_NEAR(bone.c, c, kTolerance);
  EXPECT_NEAR(bone.d, d, kTolerance);
}

TEST(Skeleton, ChildTakesParentRotationAndScale) {
  BoneData child;
  child.x = 10;
  child.rotation = 30;
  Skeleton skeleton(parentAndChild(Inherit::Normal, child));
  const Bone& bone = skeleton.getBones()[1];
  // (10, 0) turned 90 degrees and doubled from (5, 5).
  EXPECT_NEAR(bone.worldX, 5.0f, kTolerance);
  EXPECT_NEAR(bone.worldY, 25.0f, kTolerance);
  EXPECT_NEAR(bone.getWorldRotationX(), 120.0f, kTolerance);
  EXPECT_NEAR(bone.getWorldScaleX(), 2.0f, kTolerance);
  EXPECT_NEAR(bone.getWorldScaleY(), 2.0f, kTolerance);
}

TEST(Skeleton, ShearTiltsTheYAxis) {
  auto data = std::make_shared<SkeletonData>();
  BoneData root;
  root.name = "root";
  root.shearY = 30;
  root.shearX = 10;
  data->bones.push_back(root);
  Skeleton skeleton(data);
  const Bone& bone = skeleton.getBones()[0];
  // x axis at 10 degrees, y axis at 90 + 30 degrees.
  expectMatrix(bone, std::cos(10 * 0.0174532925f), std::cos(120 * 0.0174532925f),
               std::sin(10 * 0.0174532925f), std::sin(120 * 0.0174532925f));
}

struct InheritCase {
  const char* name;
  Inherit inherit;
  float parentScaleX;
  float a, b, c, d;  // expected child matrix (child at rotation 0, scale 1)
};

class SkeletonInherit : public ::testing::TestWithParam<InheritCase> {};

TEST_P(SkeletonInherit, ChildMatrix) {
  const InheritCase& param = GetParam();
  auto data = parentAndChild(param.inherit, BoneData{});
  data->bones[0].scaleX = param.parentScaleX;
  Skeleton skeleton(data);
  expectMatrix(skeleton.getBones()[1], param.a, param.b, param.c, param.d);
  // Position always follows the parent fully.
  EXPECT_NEAR(skeleton.getBones()[1].worldX, 5.0f, kTolerance);
  EXPECT_NEAR(skeleton.getBones()[1].worldY, 5.0f, kTolerance);
}

// Parent: rotation 90, scale (sx, 2). Hand-worked:
//   normal: the parent's matrix (0, -2, sx, 0) itself;
//   only translation: identity;
//   no rotation: parent's scale kept upright, (2, 0, 0, 2) for sx = 2;
//   no scale: the parent's rotation at unit length, (0, -1, 1, 0);
//   mirrored parent (sx = -2): no-scale keeps the reflection, the
//   no-scale-or-reflection mode turns it into a rotation.
INSTANTIATE_TEST_SUITE_P(
    Skeleton, SkeletonInherit,
    ::testing::Values(InheritCase{"Normal", Inherit::Normal, 2, 0, -2, 2, 0},
                      InheritCase{"OnlyTranslation", Inherit::OnlyTranslation, 2, 1, 0, 0, 1},
                      InheritCase{"NoRotationOrReflection", Inherit::NoRotationOrReflection, 2, 2, 0, 0, 2},
                      InheritCase{"NoScale", Inherit::NoScale, 2, 0, -1, 1, 0},
                      InheritCase{"NoScaleMirrored", Inherit::NoScale, -2, 0, -1, -1, 0},
                      InheritCase{"NoScaleOrReflectionMirrored", Inherit::NoScaleOrReflection, -2, 0, 1, -1,
                                  0}),
    [](const auto& testInfo) { return std::string(testInfo.param.name); });

TEST(Skeleton, MirroredSkeletonFlipsEveryBone) {
  BoneData child;
  child.x = 10;
  auto data = parentAndChild(Inherit::Normal, child);
  data->bones[0].rotation = 0;
  data->bones[0].scaleX = data->bones[0].scaleY = 1;
  Skeleton skeleton(data);
  skeleton.scaleX = -1;
  skeleton.updateWorldTransform();
  EXPECT_NEAR(skeleton.getBones()[1].worldX, -15.0f, kTolerance);
  EXPECT_NEAR(skeleton.getBones()[1].a, -1.0f, kTolerance);
}

TEST(RegionAttachment, CornersFollowPlacementAndTrim) {
  AtlasRegion region;
  region.width = 8;
  region.height = 4;
  region.originalWidth = 10;
  region.originalHeight = 8;
  region.offsetX = 1;  // one trimmed pixel on the left, three below
  region.offsetY = 3;
  region.u2 = region.v2 = 1;
  RegionAttachment attachment;
  attachment.width = 20;  // twice the region's original pixels
  attachment.height = 16;
  attachment.x = 100;
  attachment.rotation = 90;
  attachment.updateOffsets(region);
  // Unturned, the packed pixels cover x -8..8, y -2..6; turned 90 degrees
  // counter-clockwise about the centre and moved to x = 100.
  EXPECT_NEAR(attachment.offsets[0], 102.0f, kTolerance);  // bottom-left
  EXPECT_NEAR(attachment.offsets[1], -8.0f, kTolerance);
  EXPECT_NEAR(attachment.offsets[4], 94.0f, kTolerance);  // top-right
  EXPECT_NEAR(attachment.offsets[5], 8.0f, kTolerance);
  float world[8];
  attachment.computeWorldVertices(1, 0, 0, 1, 0, 10, world);
  EXPECT_NEAR(world[1], 2.0f, kTolerance);
}

TEST(RegionAttachment, RotatedRegionsMapTheImageUpright) {
  AtlasRegion region;
  region.width = region.originalWidth = 4;
  region.height = region.originalHeight = 2;
  region.u = 0.25f;
  region.v = 0.5f;
  region.u2 = 0.5f;
  region.v2 = 1.0f;
  RegionAttachment upright;
  upright.width = 4;
  upright.height = 2;
  upright.updateOffsets(region);
  // Bottom-left corner of the image is the bottom-left of its rectangle.
  EXPECT_FLOAT_EQ(upright.uvs[0], 0.25f);
  EXPECT_FLOAT_EQ(upright.uvs[1], 1.0f);
  region.degrees = 90;
  RegionAttachment rotated = upright;
  rotated.updateOffsets(region);
  // Stored a quarter turn counter-clockwise: bottom-left is now bottom-right
  // of the page rectangle, top-left is bottom-left.
  EXPECT_FLOAT_EQ(rotated.uvs[0], 0.5f);
  EXPECT_FLOAT_EQ(rotated.uvs[1], 1.0f);
  EXPECT_FLOAT_EQ(rotated.uvs[2], 0.25f);
  EXPECT_FLOAT_EQ(rotated.uvs[3], 1.0f);
  EXPECT_FLOAT_EQ(rotated.uvs[4], 0.25f);
  EXPECT_FLOAT_EQ(rotated.uvs[5], 0.5f);
}

// --- meshes and constraints (limbs.json: a two-bone arm, upper and lower,
// ten long each, reaching for "target"; "pointer" aims at it too; "follower"
// copies "leader" through a transform constraint) ---------------------------

Vec2 tipOf(const Bone& bone) {
  const float length = bone.data->length;
  return {bone.a * length + bone.worldX, bone.c * length + bone.worldY};
}

class Limbs : public test::FixtureSkeletonTest {
 protected:
  void SetUp() override { loadSkeleton("limbs.json"); }
  void reachFor(float x, float y) {
    skeleton_->setBonesToSetupPose();
    skeleton_->findBone("target")->x = x;
    skeleton_->findBone("target")->y = y;
    skeleton_->updateWorldTransform();
  }
  std::vector<float> posed(const char* slotName) {
    const Slot& slot = *skeleton_->findSlot(slotName);
    std::vector<float> out;
    data_->mesh(slot.attachment)
        ->computeWorldVertices(skeleton_->getBones(), slot.data->bone, slot.deform, out);
    return out;
  }
};

TEST_F(Limbs, TwoBoneIkPutsTheTipOnAReachableTargetWithTheElbowOnTheBendSide) {
  struct Case {
    float x, y;
    int bend;
  };
  for (const Case c :
       {Case{12, 8, 1}, Case{12, 8, -1}, Case{-5, 14, 1}, Case{3, -4, -1}, Case{0.5f, 0.5f, 1}}) {
    skeleton_->setBonesToSetupPose();
    skeleton_->getIkPoses()[0].bendDirection = c.bend;
    skeleton_->findBone("target")->x = c.x;
    skeleton_->findBone("target")->y = c.y;
    skeleton_->updateWorldTransform();
    const Bone& upper = *skeleton_->findBone("upper");
    const Bone& lower = *skeleton_->findBone("lower");
    const Vec2 tip = tipOf(lower);
    EXPECT_NEAR(tip.x, c.x, 1e-3f) << c.x << "," << c.y;
    EXPECT_NEAR(tip.y, c.y, 1e-3f) << c.x << "," << c.y;
    // A positive bend turns the lower bone counter-clockwise from the upper.
    float elbow = std::fmod(lower.getWorldRotationX() - upper.getWorldRotationX() + 540.0f, 360.0f) - 180.0f;
    EXPECT_GT(elbow * static_cast<float>(c.bend), 0.0f) << c.x << "," << c.y;
    EXPECT_NEAR(std::hypot(lower.worldX, lower.worldY), 10.0f, 1e-3f);  // bones keep their length
  }
}

TEST_F(Limbs, TwoBoneIkStretchesStraightTowardsAFarTargetAndMixBlends) {
  reachFor(0, 30);
  const Bone& upper = *skeleton_->findBone("upper");
  const Bone& lower = *skeleton_->findBone("lower");
  EXPECT_NEAR(upper.getWorldRotationX(), 90.0f, 1e-3f);
  EXPECT_NEAR(lower.getWorldRotationX(), 90.0f, 1e-3f);
  EXPECT_NEAR(tipOf(lower).y, 20.0f, 1e-3f);  // no stretch asked: the arm ends short

  skeleton_->setBonesToSetupPose();
  skeleton_->getIkPoses()[0].mix = 0.0f;
  skeleton_->findBone("target")->y = 30;
  skeleton_->updateWorldTransform();
  EXPECT_NEAR(skeleton_->findBone("upper")->getWorldRotationX(), 0.0f, 1e-4f);  // mix 0: the animated pose
}

TEST_F(Limbs, OneBoneIkAimsAndHalfAMixTurnsHalfway) {
  reachFor(20, 0);
  const Bone& pointer = *skeleton_->findBone("pointer");
  EXPECT_NEAR(pointer.getWorldRotationX(), -45.0f, 1e-3f);  // from (0, 20) towards (20, 0)
  skeleton_->setBonesToSetupPose();
  skeleton_->getIkPoses()[1].mix = 0.5f;
  skeleton_->updateWorldTransform();
  EXPECT_NEAR(skeleton_->findBone("pointer")->getWorldRotationX(), -22.5f, 1e-3f);
}

TEST_F(Limbs, TransformConstraintCopiesTheTargetsWorldRotationAndPosition) {
  reachFor(20, 0);
  const Bone& follower = *skeleton_->findBone("follower");
  EXPECT_NEAR(follower.getWorldRotationX(), 30.0f, 1e-3f);
  EXPECT_NEAR(follower.worldX, -10.0f, 1e-4f);
  EXPECT_NEAR(follower.worldY, 5.0f, 1e-4f);
  EXPECT_NEAR(follower.getWorldScaleX(), 1.0f, 1e-4f);
  skeleton_->setBonesToSetupPose();
  skeleton_->getTransformPoses()[0].mixRotate = 0.5f;
  skeleton_->getTransformPoses()[0].mixX = 0.5f;
  skeleton_->updateWorldTransform();
  EXPECT_NEAR(skeleton_->findBone("follower")->getWorldRotationX(), 15.0f, 1e-3f);
  EXPECT_NEAR(skeleton_->findBone("follower")->worldX, -15.0f, 1e-4f);
}

TEST_F(Limbs, TransformConstraintMixesEachWorldScaleAxisOnItsOwn) {
  // The leader's axes are 2 and 4 long, the follower's 1: half of the x
  // change and all of the y change.
  skeleton_->setBonesToSetupPose();
  skeleton_->findBone("leader")->scaleX = 2.0f;
  skeleton_->findBone("leader")->scaleY = 4.0f;
  skeleton_->getTransformPoses()[0].mixScaleX = 0.5f;
  skeleton_->getTransformPoses()[0].mixScaleY = 1.0f;
  skeleton_->updateWorldTransform();
  const Bone& follower = *skeleton_->findBone("follower");
  EXPECT_NEAR(follower.getWorldScaleX(), 1.5f, 1e-4f);
  EXPECT_NEAR(follower.getWorldScaleY(), 4.0f, 1e-4f);
  EXPECT_NEAR(follower.getWorldRotationX(), 30.0f, 1e-3f);  // rescaling keeps the turn
}

TEST_F(Limbs, WeightedMeshBendsWithBothBonesAndTheSetupPoseMatchesTheFilesBounds) {
  reachFor(20, 0);  // the setup pose: the arm lies straight along x
  std::vector<float> limb = posed("limb");
  const float straight[12] = {0, -2, 0, 2, 10, -2, 10, 2, 20, -2, 20, 2};
  for (int i = 0; i < 12; ++i) EXPECT_NEAR(limb[static_cast<size_t>(i)], straight[i], 1e-3f) << i;
  float minX = 1e9f, minY = 1e9f, maxX = -1e9f, maxY = -1e9f;
  for (const char* slot : {"limb", "flag", "patch"}) {
    const std::vector<float> points = posed(slot);
    for (size_t i = 0; i < points.size(); i += 2) {
      minX = std::min(minX, points[i]);
      maxX = std::max(maxX, points[i]);
      minY = std::min(minY, points[i + 1]);
      maxY = std::max(maxY, points[i + 1]);
    }
  }
  EXPECT_NEAR(minX, data_->x, 1e-3f);
  EXPECT_NEAR(minY, data_->y, 1e-3f);
  EXPECT_NEAR(maxX - minX, data_->width, 1e-3f);
  EXPECT_NEAR(maxY - minY, data_->height, 1e-3f);

  // Bent: the elbow vertices are the average of their two bones' views, the
  // end vertices follow the lower bone alone.
  reachFor(12, 8);
  limb = posed("limb");
  const Bone& upper = *skeleton_->findBone("upper");
  const Bone& lower = *skeleton_->findBone("lower");
  const auto through = [](const Bone& bone, float x, float y) {
    return Vec2{bone.a * x + bone.b * y + bone.worldX, bone.c * x + bone.d * y + bone.worldY};
  };
  const Vec2 elbow = (through(upper, 10, -2) + through(lower, 0, -2)) * 0.5f;
  EXPECT_NEAR(limb[4], elbow.x, 1e-4f);
  EXPECT_NEAR(limb[5], elbow.y, 1e-4f);
  const Vec2 end = through(lower, 10, 2);
  EXPECT_NEAR(limb[10], end.x, 1e-4f);
  EXPECT_NEAR(limb[11], end.y, 1e-4f);
}

TEST_F(Limbs, DeformAndIkKeysPoseTheMeshAndTheChainOverTime) {
  const Animation* flap = data_->findAnimation("flap");
  const Animation* reach = data_->findAnimation("reach");
  ASSERT_TRUE(flap && reach);
  EXPECT_FLOAT_EQ(flap->duration, 1.0f);
  struct Case {
    float time, topY;
  };
  for (const Case c : {Case{0.0f, 8.0f}, Case{0.5f, 10.0f}, Case{1.0f, 12.0f}, Case{2.0f, 12.0f}}) {
    skeleton_->setToSetupPose();
    flap->apply(*skeleton_, c.time);
    skeleton_->updateWorldTransform();
    const std::vector<float> flag = posed("flag");
    EXPECT_NEAR(flag[5], c.topY, 1e-4f) << c.time;  // third vertex, moved up by the keys
    EXPECT_NEAR(flag[1], 0.0f, 1e-4f) << c.time;    // first vertex, never keyed
  }
  // The IK mix rises from 0 to 1 over the second: the arm leaves its
  // straight pose and ends on the target at (12, 8).
  skeleton_->setToSetupPose();
  reach->apply(*skeleton_, 0.0f);
  skeleton_->updateWorldTransform();
  EXPECT_NEAR(skeleton_->findBone("upper")->getWorldRotationX(), 0.0f, 1e-4f);
  skeleton_->setToSetupPose();
  reach->apply(*skeleton_, 1.0f);
  skeleton_->updateWorldTransform();
  const Vec2 tip = tipOf(*skeleton_->findBone("lower"));
  EXPECT_NEAR(tip.x, 12.0f, 1e-3f);
  EXPECT_NEAR(tip.y, 8.0f, 1e-3f);
}

// The newer export form of the same character (deform keys under
// "attachments", the constraints' newer mix names) poses exactly alike.
TEST(LimbsForms, OlderAndNewerExportsPoseAlike) {
  auto older = test::loadFixture("limbs.json", "basic.atlas");
  auto newer = test::loadFixture("limbs-new.json", "basic.atlas");
  ASSERT_TRUE(older && newer);
  for (const char* animation : {"flap", "reach"}) {
    for (float time : {0.0f, 0.35f, 1.0f}) {
      std::vector<float> points[2];
      std::vector<Vec2> bones[2];
      int side = 0;
      for (const auto& data : {older, newer}) {
        Skeleton skeleton(data);
        data->findAnimation(animation)->apply(skeleton, time);
        skeleton.updateWorldTransform();
        for (const Slot& slot : skeleton.getSlots()) {
          std::vector<float> out;
          data->mesh(slot.attachment)
              ->computeWorldVertices(skeleton.getBones(), slot.data->bone, slot.deform, out);
          points[side].insert(points[side].end(), out.begin(), out.end());
        }
        for (const Bone& bone : skeleton.getBones()) bones[side].push_back({bone.worldX, bone.worldY});
        ++side;
      }
      ASSERT_EQ(points[0].size(), points[1].size());
      for (size_t i = 0; i < points[0].size(); ++i)
        EXPECT_NEAR(points[0][i], points[1][i], 1e-4f) << animation << " at " << time << ", value " << i;
      for (size_t i = 0; i < bones[0].size(); ++i) {
        EXPECT_NEAR(bones[0][i].x, bones[1][i].x, 1e-4f);
        EXPECT_NEAR(bones[0][i].y, bones[1][i].y, 1e-4f);
      }
    }
  }
}

}  // namespace
}  // namespace qw::skel
