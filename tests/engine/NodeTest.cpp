/*
 * Checks nodes alone and in a tree: coordinate transforms, the order of children, lookup, enter
 * and exit callbacks, cascading colour, and when objects are released. The NodeTest fixture
 * supplies a running scene, so a child added to it enters at once. Misuse is tested in two ways:
 * death tests expect the program to stop, while one test records the failed checks and then
 * inspects the tree left behind.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/Node.h"
#include "support/AssertionRecorder.h"
#include "support/EngineTestSupport.h"

namespace qw {
namespace {

using NodeTest = test::SceneTest;

// Allows 1e-3 per coordinate, because rotated and scaled points carry float rounding.
void expectNear(Vec2 actual, Vec2 expected) {
  EXPECT_NEAR(actual.x, expected.x, 1e-3f);
  EXPECT_NEAR(actual.y, expected.y, 1e-3f);
}

TEST(NodeTransform, AnchorRotationScaleAndSkewCombine) {
  RefPtr<Node> node(Node::create());
  node->setContentSize({100, 50});
  node->setAnchorPoint({0.5f, 0.5f});
  node->setPosition({200, 300});
  expectNear(node->convertToWorldSpace({50, 25}), {200, 300});  // anchor sits at the position
  // The anchor is the node's point (50, 25), so the origin lands at 200 - 50 = 150 and 300 - 25 =
  // 275.
  expectNear(node->convertToWorldSpace({0, 0}), {150, 275});

  node->setRotation(90.0f);  // clockwise: +x turns into -y
  // The point lies 50 to the right of the anchor; a quarter turn clockwise points that offset
  // down, giving 300 - 50 = 250.
  expectNear(node->convertToWorldSpace({100, 25}), {200, 250});
  // Rotation, and scale further down, are put back so that the next property is measured alone.
  node->setRotation(0.0f);

  node->setScale(2.0f, 3.0f);
  // The offset (50, 25) from the anchor scales to (100, 75), which is added to (200, 300).
  expectNear(node->convertToWorldSpace({100, 50}), {300, 375});
  node->setScale(1.0f);

  node->setSkewX(45.0f);  // x shifts by y * tan(45°)
  // Subtracting two points that differ by 25 in y cancels position and anchor, leaving only the
  // skew: x moves by 25 * tan(45°) = 25.
  expectNear(node->convertToWorldSpace({50, 50}) - node->convertToWorldSpace({50, 25}), {25, 25});
}

TEST(NodeTransform, WorldAndNodeSpaceAreInverse) {
  RefPtr<Node> parent(Node::create());
  Node* child = Node::create();
  parent->addChild(child);
  parent->setPosition({40, -20});
  parent->setRotation(30.0f);
  parent->setScale(1.5f);
  child->setContentSize({10, 10});
  child->setAnchorPoint({1, 0});
  child->setPosition({5, 7});
  child->setSkewY(12.0f);
  for (Vec2 p : {Vec2{0, 0}, Vec2{3, 4}, Vec2{-10, 25}}) {
    expectNear(child->convertToNodeSpace(child->convertToWorldSpace(p)), p);
    expectNear(child->convertToWorldSpaceAR(child->convertToNodeSpaceAR(p)), p);
  }
  // Anchor (1, 0) on a 10 by 10 node is its point (10, 0), from which the AR variants measure.
  expectNear(child->convertToNodeSpaceAR(child->convertToWorldSpace({10, 0})), {0, 0});
}

TEST(NodeTransform, BoundingBoxIsInParentCoordinates) {
  RefPtr<Node> node(Node::create());
  node->setContentSize({20, 10});
  node->setAnchorPoint({0.5f, 0.5f});
  node->setPosition({100, 100});
  node->setScale(2.0f);
  Rect box = node->getBoundingBox();
  // The size doubles to 40 by 20 around the centre (100, 100), so the box starts at 100 - 20 and
  // 100 - 10.
  EXPECT_FLOAT_EQ(box.origin.x, 80);
  EXPECT_FLOAT_EQ(box.origin.y, 90);
  EXPECT_FLOAT_EQ(box.size.width, 40);
  EXPECT_FLOAT_EQ(box.size.height, 20);
}

TEST_F(NodeTest, ChildrenSortByZThenInsertion) {
  Node* a = Node::create();
  Node* b = Node::create();
  Node* c = Node::create();
  a->setName("a");
  b->setName("b");
  c->setName("c");
  scene->addChild(a, 2);
  scene->addChild(b, -1);
  scene->addChild(c, 2);
  std::string order;
  for (Node* child : scene->getChildren()) order += child->getName();
  // b has the lowest order; a and c tie at 2, so the one added first comes first.
  EXPECT_EQ(order, "bac");
  c->setLocalZOrder(0);
  order.clear();
  for (Node* child : scene->getChildren()) order += child->getName();
  EXPECT_EQ(order, "bca");
  // Added once the list is sorted: a lower order still goes before, an equal
  // or higher one after.
  struct Addition {
    const char* name;
    int z;
    const char* order;
  };
  // The steps build on each other: d at 1 goes between c at 0 and a at 2, e ties with a and
  // follows it, f ties with b and lands behind it instead of at the front, and g goes behind e.
  for (const Addition& step : {Addition{"d", 1, "bcda"}, Addition{"e", 2, "bcdae"},
                               Addition{"f", -1, "bfcdae"}, Addition{"g", 2, "bfcdaeg"}}) {
    Node* added = Node::create();
    added->setName(step.name);
    scene->addChild(added, step.z);
    order.clear();
    for (Node* child : scene->getChildren()) order += child->getName();
    EXPECT_EQ(order, step.order) << "after adding " << step.name;
  }
}

TEST_F(NodeTest, LookupByNameAndTagIsAmongDirectChildren) {
  Node* parent = Node::create();
  Node* child = Node::create();
  Node* grandchild = Node::create();
  scene->addChild(parent, 0, "parent");
  parent->addChild(child, 0, 42);
  child->addChild(grandchild, 0, "deep");
  EXPECT_EQ(scene->getChildByName("parent"), parent);
  EXPECT_EQ(parent->getChildByTag(42), child);
  EXPECT_EQ(scene->getChildByName("deep"), nullptr);
  EXPECT_EQ(parent->getChildByTag(7), nullptr);
  EXPECT_EQ(grandchild->getScene(), scene.get());
}

TEST_F(NodeTest, EnterAndExitRunParentsFirstOnEnterChildrenFirstOnExit) {
  std::vector<std::string> log;
  Node* parent = Node::create();
  Node* child = Node::create();
  // The child joins while the parent is still outside the scene, so neither enters until the
  // parent is added below.
  parent->addChild(child);
  parent->setOnEnterCallback([&] { log.push_back("parent:enter"); });
  child->setOnEnterCallback([&] { log.push_back("child:enter"); });
  parent->setOnExitCallback([&] { log.push_back("parent:exit"); });
  child->setOnExitCallback([&] { log.push_back("child:exit"); });
  scene->addChild(parent);
  EXPECT_TRUE(child->isRunning());
  parent->removeFromParent();
  EXPECT_EQ(log, (std::vector<std::string>{"parent:enter", "child:enter", "child:exit", "parent:exit"}));
}

TEST_F(NodeTest, CascadingOpacityAndColourMultiplyDown) {
  Node* parent = Node::create();
  Node* child = Node::create();
  scene->addChild(parent);
  parent->addChild(child);
  parent->setOpacity(128);
  child->setOpacity(128);
  EXPECT_EQ(child->getDisplayedOpacity(), 128);  // cascading off
  parent->setCascadeOpacityEnabled(true);
  // Opacities multiply as fractions of 255: 128 * 128 / 255 is about 64.25, read as 64.
  EXPECT_EQ(child->getDisplayedOpacity(), 64);
  parent->setCascadeColorEnabled(true);
  parent->setColor({255, 0, 128});
  child->setColor({128, 255, 255});
  // Channel by channel, parent times child over 255: 255 * 128 gives 128, 0 * 255 gives 0, and 128
  // * 255 gives 128.
  EXPECT_EQ(child->getDisplayedColor(), (Color3B{128, 0, 128}));
}

TEST_F(NodeTest, RemovalWithCleanupReleasesTheChild) {
  WeakPtr<Node> child = Node::create();
  scene->addChild(child.get());
  step(1);
  ASSERT_TRUE(child);
  scene->removeChildByName("missing");  // nothing happens
  child->removeFromParentAndCleanup(true);
  // The weak pointer keeps nothing alive, so reading null here shows that the scene held the last
  // reference once the frame had passed.
  EXPECT_FALSE(child);
}

// root (no parent) -> middle -> leaf: the root is the ancestor that only the
// walk up the tree catches, having no parent of its own.
struct Chain {
  Node* root = Node::create();
  Node* middle = Node::create();
  Node* leaf = Node::create();
  Chain() {
    root->addChild(middle);
    middle->addChild(leaf);
  }
};

// Mistakes in building the tree stop the program in the test builds.
using NodeDeathTest = NodeTest;

TEST_F(NodeDeathTest, AddingANodeToASecondParentStops) {
  Node* first = Node::create();
  Node* second = Node::create();
  Node* child = Node::create();
  first->addChild(child);
  EXPECT_DEATH(second->addChild(child), "programmer error: a node can have only one parent");
}

TEST_F(NodeDeathTest, AddingAnAncestorOrItselfAsAChildStops) {
  const auto [root, middle, leaf] = Chain();
  for (Node* ancestor : {root, leaf, middle}) {
    // EXPECT_DEATH runs its statement in a child process, so the tree here stays unchanged and the
    // loop can try the next ancestor.
    EXPECT_DEATH(leaf->addChild(ancestor), "programmer error: adding a node to its own subtree");
  }
}

TEST_F(NodeTest, PastAFailedCheckTheTreeIsLeftAsItWas) {
  // With the check off (a Release build) the guard behind it must still
  // refuse: a parentless ancestor added below its own leaf would close a
  // cycle that every walk up the tree then loops in.
  const auto [root, middle, leaf] = Chain();
  Node* other = Node::create();
  // One child to start with, so a count still at 1 below shows that leaf was not added.
  other->addChild(Node::create());
  {
    test::AssertionRecorder recorder;
    leaf->addChild(root);
    leaf->addChild(middle);
    leaf->addChild(leaf);
    other->addChild(leaf);
    // middle and leaf already have parents, yet they report the subtree message, so that check
    // comes before the one for a single parent.
    EXPECT_EQ(
        recorder.messages(),
        (std::vector<std::string>{"adding a node to its own subtree", "adding a node to its own subtree",
                                  "adding a node to its own subtree", "a node can have only one parent"}));
  }
  EXPECT_EQ(root->getParent(), nullptr);
  EXPECT_EQ(middle->getParent(), root);
  EXPECT_EQ(leaf->getParent(), middle);
  EXPECT_TRUE(leaf->getChildren().empty());
  EXPECT_EQ(other->getChildren().size(), 1u);
  EXPECT_EQ(leaf->getScene(), nullptr);  // the walk to the root ends
}

TEST(WeakPtrTest, ReadsNullOnceTheObjectIsGone) {
  WeakPtr<Node> weak;
  {
    // The only owner: weak and copy do not prolong the node's life, so it ends with this block.
    RefPtr<Node> strong = makeRef<Node>();
    weak = strong.get();
    WeakPtr<Node> copy = weak;
    EXPECT_EQ(copy.get(), strong.get());
  }
  EXPECT_TRUE(weak.expired());
}

}  // namespace
}  // namespace qw
