/*
 * Checks how angles, scales, directions and points convert between a node's space and the world.
 * One group builds a four-level chain in its fixture and converts along it; the other tests build
 * a small node of their own. Most conversions are also run backwards, so the two directions must
 * undo each other.
 */
#include <gtest/gtest.h>

#include "engine/Node.h"
#include "engine/Scene.h"
#include "levelkit/LHNodeTransform.h"

namespace {

// scene (rotated and scaled, never counted) → layer → parent → node.
class LHNodeTransformChain : public ::testing::Test {
 protected:
  void SetUp() override {
    scene = qw::Scene::create();
    scene->setRotation(45.0f);
    scene->setScale(3.0f);
    layer = qw::Node::create();
    parent = qw::Node::create();
    node = qw::Node::create();
    scene->addChild(layer);
    layer->addChild(parent);
    parent->addChild(node);
    layer->setRotation(30.0f);
    layer->setScale(2.0f, 4.0f);
    parent->setRotation(15.0f);
    parent->setScale(0.5f);
    node->setRotation(100.0f);  // its own rotation is not an ancestor's
    node->setScale(7.0f);
  }

  qw::RefPtr<qw::Scene> scene;
  qw::RefPtr<qw::Node> layer;
  qw::RefPtr<qw::Node> parent;
  qw::RefPtr<qw::Node> node;
};

TEST_F(LHNodeTransformChain, AnglesAddTheAncestorsBelowTheScene) {
  // 10 + 15 (parent) + 30 (layer) = 55; the node's own 100 and the scene's 45 stay out of the sum.
  EXPECT_FLOAT_EQ(LHNodeTransform::globalAngleFromLocalAngle(node, 10.0f), 55.0f);
  EXPECT_FLOAT_EQ(LHNodeTransform::localAngleFromGlobalAngle(node, 55.0f), 10.0f);
  EXPECT_FLOAT_EQ(LHNodeTransform::globalAngleFromLocalAngle(layer, 10.0f), 10.0f);
}

TEST_F(LHNodeTransformChain, ScalesMultiplyTheAncestorsBelowTheScene) {
  const qw::Size world = LHNodeTransform::convertToWorldScale(node, {1.0f, 1.0f});
  EXPECT_FLOAT_EQ(world.width, 1.0f);   // 2 × 0.5
  EXPECT_FLOAT_EQ(world.height, 2.0f);  // 4 × 0.5
  const qw::Size back = LHNodeTransform::convertToNodeScale(node, world);
  EXPECT_FLOAT_EQ(back.width, 1.0f);
  EXPECT_FLOAT_EQ(back.height, 1.0f);
}

TEST(LHNodeTransform, DirectionsAreMeasuredAgainInTheOtherSpace) {
  qw::RefPtr<qw::Scene> scene = qw::Scene::create();
  qw::RefPtr<qw::Node> holder = qw::Node::create();
  scene->addChild(holder);
  holder->setRotation(90.0f);  // clockwise
  holder->setPosition(50.0f, 20.0f);
  // Sweep: a node rotated by r turns every direction by r, clockwise.
  for (float degrees = -350.0f; degrees <= 350.0f; degrees += 35.0f) {
    // fmod keeps the sign of its input, so 360 is added and the remainder taken again: -350 + 90 =
    // -260 becomes 100.
    const float expectedWorld = std::fmod(std::fmod(degrees + 90.0f, 360.0f) + 360.0f, 360.0f);
    const float world = LHNodeTransform::convertToWorldAngle(holder, degrees);
    // The remainder compares around the circle, so 359.9999 and 0 count as close, not a full turn
    // apart.
    EXPECT_NEAR(std::remainder(world - expectedWorld, 360.0f), 0.0f, 1e-3f) << degrees;
    EXPECT_GE(world, 0.0f);
    EXPECT_LT(world, 360.0f);
    const float local = LHNodeTransform::convertToNodeAngle(holder, world);
    EXPECT_NEAR(std::remainder(local - degrees, 360.0f), 0.0f, 1e-3f) << degrees;
  }
  // A non-uniform scale bends directions: 45° under scale (1, 3) steepens.
  holder->setRotation(0.0f);
  holder->setScale(1.0f, 3.0f);
  // In y upward terms -45 points along (1, 1); the scale makes that (1, 3), whose angle is atan(3)
  // = 71.565, counter-clockwise and so subtracted from 360.
  EXPECT_NEAR(LHNodeTransform::convertToWorldAngle(holder, -45.0f), 360.0f - 71.565f, 1e-2f);
}

TEST(LHNodeTransform, UnitPositionIsMeasuredFromTheCentreInContentSizes) {
  qw::RefPtr<qw::Node> node = qw::Node::create();
  node->setContentSize({100.0f, 50.0f});
  node->setPosition(10.0f, 10.0f);  // anchor (0, 0): content origin at (10, 10)
  // The content centre is (60, 35). Both samples fit 1 + (point - centre) / size: (10 - 60) / 100
  // + 1 = 0.5.
  EXPECT_EQ(LHNodeTransform::unitForGlobalPosition(node, {10.0f, 10.0f}), qw::Vec2(0.5f, 0.5f));
  EXPECT_EQ(LHNodeTransform::unitForGlobalPosition(node, {60.0f, 35.0f}), qw::Vec2(1.0f, 1.0f));
  qw::RefPtr<qw::Node> empty = qw::Node::create();
  EXPECT_EQ(LHNodeTransform::unitForGlobalPosition(empty, {5.0f, 5.0f}), qw::Vec2());
}

}  // namespace
