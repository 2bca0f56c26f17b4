/*
 * Checks how the nodes of an asset file come into a level, both while the level loads and when
 * code asks for an asset at run time. The fixture loads one published level before each test, so
 * the first tests look at nodes and log lines that loading left behind, while the later ones call
 * createWithName on the live scene. Nodes are looked up by name and compared with the parent,
 * position or children expected of them.
 */
#include <gtest/gtest.h>

#include <string>

#include "levelkit/LHAsset.h"
#include "levelkit/LHGameWorldNode.h"
#include "levelkit/LHScene.h"
#include "levelkit/LHUINode.h"
#include "levelkit/LevelKitTestSupport.h"

namespace {

using levelkit::test::FixtureLevelTest;

class LHAssetTest : public FixtureLevelTest {
 protected:
  LHAssetTest() : FixtureLevelTest("Published/Panels.lhplist") {}
  void SetUp() override {
    FixtureLevelTest::SetUp();
    // A failed ASSERT in the base SetUp returns from that function alone, so without this check
    // the next line could use a scene that was not loaded.
    if (HasFatalFailure()) return;
    ASSERT_NE(scene->getGameWorldNode(), nullptr);
  }
};

TEST_F(LHAssetTest, ALevelsAssetHoldsTheNodesOfItsFile) {
  auto* badge = dynamic_cast<LHAsset*>(scene->getChildNodeWithName("badge"));
  ASSERT_NE(badge, nullptr);
  EXPECT_TRUE(badge->isAsset());
  EXPECT_EQ(badge->getPosition(), qw::Vec2(187.5f, 333.5f));
  qw::Node* star = badge->getChildNodeWithName("star");
  ASSERT_NE(star, nullptr);
  EXPECT_EQ(star->getParent(), badge);
  // Placed from the centre of the asset's 60 × 40 content.
  EXPECT_EQ(star->getPosition(), qw::Vec2(30.0f, 20.0f));
  EXPECT_FALSE(badge->tracedFixturesWithUUID("f1"));
}

TEST_F(LHAssetTest, AnAssetWhoseFileIsMissingWarnsAndBuildsItsOwnChildren) {
  EXPECT_TRUE(logged(
      "WARNING: COULD NOT FIND INFORMATION FOR ASSET ghost. This usually means that the asset was created "
      "but not "
      "saved. Check your level and in the Scene Navigator, click on the lock icon next to the asset name."));
  qw::Node* ghost = scene->getChildNodeWithName("ghost");
  ASSERT_NE(ghost, nullptr);
  ASSERT_NE(scene->getChildNodeWithName("ghostChild"), nullptr);
  EXPECT_EQ(scene->getChildNodeWithName("ghostChild")->getParent(), ghost);
}

TEST_F(LHAssetTest, AnAssetThatContainsItselfIsBuiltOnce) {
  qw::Node* loop = scene->getChildNodeWithName("loop");
  ASSERT_NE(loop, nullptr);
  // The inner copy is where the recursion stops: again is built, but it holds loopFallback in
  // place of a further again.
  qw::Node* again = LHGetNodeProtocol(loop)->getChildNodeWithName("again");
  ASSERT_NE(again, nullptr);
  EXPECT_NE(LHGetNodeProtocol(again)->getChildNodeWithName("loopFallback"), nullptr);
  EXPECT_EQ(LHGetNodeProtocol(again)->getChildNodeWithName("again"), nullptr);
  // Unlike ghost, whose own children are built because its file is missing, loop leaves no
  // loopOwnChild in the scene.
  EXPECT_EQ(scene->getChildNodeWithName("loopOwnChild"), nullptr);
  EXPECT_TRUE(loggedContaining("asset Loop.lhasset contains itself"));
}

TEST_F(LHAssetTest, CreateWithNameAttachesTheFilesNodesToTheParent) {
  LHAsset* panel = LHAsset::createWithName("Message", "Message.lhasset", ui);
  ASSERT_NE(panel, nullptr);
  EXPECT_EQ(panel->getName(), "Message");
  EXPECT_EQ(panel->getParent(), ui);
  EXPECT_EQ(ui->getChildNodeWithName("Message"), panel);
  qw::Node* title = panel->getChildNodeWithName("title");
  ASSERT_NE(title, nullptr);
  // No content size: a unit position u lands at (W u.x, −H u.y) from the asset.
  EXPECT_FLOAT_EQ(title->getPosition().x, 37.5f);
  // The unit position here is (0.1, 0.2): 375 × 0.1 = 37.5 and −667 × 0.2 = −133.4.
  EXPECT_FLOAT_EQ(title->getPosition().y, -133.4f);
  EXPECT_EQ(panel->getChildNodeWithName("ok")->getPosition(), qw::Vec2());
  const LHArray fixture = panel->tracedFixturesWithUUID("f1");
  ASSERT_EQ(fixture.count(), 1u);
  EXPECT_EQ(fixture.arrayAtIndex(0).count(), 3u);
}

TEST_F(LHAssetTest, CreateWithNameOfAMissingFileAnswersAnEmptyLooseNode) {
  // Loading the level has already logged COULD NOT FIND for ghost, which would spoil the check
  // below that this call logs no such warning.
  clearLog();
  // The RefPtr keeps the node, since no parent holds it.
  qw::RefPtr<LHAsset> panel = LHAsset::createWithName("Nope", "Nope.lhasset", scene->getUINode());
  ASSERT_TRUE(panel);
  EXPECT_EQ(panel->getParent(), nullptr);
  EXPECT_EQ(panel->getChildrenCount(), 0u);
  EXPECT_FALSE(loggedContaining("COULD NOT FIND"));

  // Message.lhasset can be found, but with a null parent its nodes are not built.
  qw::RefPtr<LHAsset> orphan = LHAsset::createWithName("Orphan", "Message.lhasset", nullptr);
  ASSERT_TRUE(orphan);
  EXPECT_EQ(orphan->getChildrenCount(), 0u);
}

TEST_F(LHAssetTest, CreateWithNameLeavesAZoomedGameWorldAsItWas) {
  LHGameWorldNode* world = scene->getGameWorldNode();
  // The scale is uneven and the position is not zero, so a reset to the defaults or a mix-up of
  // the axes would show.
  world->setScale(2.0f, 2.5f);
  world->setPosition(qw::Vec2{-40.0f, 12.0f});
  ASSERT_NE(LHAsset::createWithName("Message", "Message.lhasset", scene->getUINode()), nullptr);
  EXPECT_FLOAT_EQ(world->getScaleX(), 2.0f);
  EXPECT_FLOAT_EQ(world->getScaleY(), 2.5f);
  EXPECT_EQ(world->getPosition(), qw::Vec2(-40.0f, 12.0f));
}

}  // namespace
