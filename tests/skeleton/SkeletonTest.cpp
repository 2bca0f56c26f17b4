#include <gtest/gtest.h>

#include <cmath>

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

}  // namespace
}  // namespace qw::skel
