/*
 * Loads small levels through LHScene and checks how nodes are looked up and how a node's
 * dictionary turns into a live node. The search tests share one fixture level and ask its scene,
 * layer and panel by name, uuid, type and tags; they rely on one pre-order walk that leaves out
 * the node asked. The reading tests write a level file, build a scene from it and compare the
 * nodes with the keys. The remaining tests cover the factory: a scene supplying its own node
 * classes, joints completed once the tree exists, and nodes made directly under a given parent.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/Node.h"
#include "levelkit/LHGameWorldNode.h"
#include "levelkit/LHJointsProtocol.h"
#include "levelkit/LHNode.h"
#include "levelkit/LHRevoluteJointNode.h"
#include "levelkit/LHScene.h"
#include "levelkit/LHUINode.h"
#include "levelkit/LevelKitTestSupport.h"

namespace {

using levelkit::test::FixtureLevelTest;
using levelkit::test::level;
using levelkit::test::LevelKitTest;
using levelkit::test::node;

// The order of the result is kept, since the callers compare it as a sequence and not as a set.
std::vector<std::string> names(const std::vector<qw::RefPtr<qw::Node>>& nodes) {
  std::vector<std::string> result;
  for (const qw::RefPtr<qw::Node>& n : nodes) result.push_back(n->getName());
  return result;
}

class LHNodeProtocolSearch : public FixtureLevelTest {
 protected:
  // The scene and ui used below come from the base fixture. The level repeats names on purpose:
  // two nodes are called ok, and one node inside the ui layer is itself called ui.
  LHNodeProtocolSearch() : FixtureLevelTest("Published/NameSearch.lhplist") {}
};

TEST_F(LHNodeProtocolSearch, NamesAreSearchedDepthFirstInPreOrder) {
  qw::Node* ok = ui->getChildNodeWithName("ok");
  ASSERT_NE(ok, nullptr);
  // Both nodes with the uuids inner-ok and outer-ok are named ok. The walk goes through panel's
  // subtree first, so the layer, the panel and the scene all answer with the same inner-ok.
  EXPECT_EQ(LHGetNodeProtocol(ok)->getUuid(), "inner-ok");
  auto* panel = dynamic_cast<LHNode*>(ui->getChildNodeWithName("panel"));
  ASSERT_NE(panel, nullptr);
  EXPECT_EQ(panel->getChildNodeWithName("ok"), ok);
  EXPECT_EQ(scene->getChildNodeWithName("ok"), ok);
  EXPECT_EQ(ui->getChildNodeWithName("OK"), nullptr);  // exact, case-sensitive
  EXPECT_EQ(ui->getChildNodeWithName("nothing"), nullptr);
}

// More nodes wait to be walked than the walk keeps in place: the order is
// still pre-order, and the last node is still reached.
TEST_F(LHNodeProtocolSearch, AWideLevelIsSearchedInPreOrderToItsLastNode) {
  LHNode* wide = LHNode::createWithName("wide");
  ui->addChild(wide, -10);  // searched before the fixture's own nodes
  // The cells all share a name and differ by uuid, so the uuid tells which one was reached first.
  // Pre-order visits row0, its cell, row1, its cell and so on.
  for (int i = 0; i < 150; ++i) {
    LHNode* row = LHNode::createWithName("row" + std::to_string(i));
    LHNode* cell = LHNode::createWithName("cell");
    cell->setUuid("cell of row " + std::to_string(i));
    row->addChild(cell);
    wide->addChild(row);
  }
  LHNode* last = LHNode::createWithName("last");
  // Added to row149 after its cell, this is the very last node of the walk below wide. It is lost
  // if waiting nodes are dropped once there are too many.
  wide->getChildren().back()->addChild(last);

  qw::Node* cell = ui->getChildNodeWithName("cell");
  ASSERT_NE(cell, nullptr);
  EXPECT_EQ(LHGetNodeProtocol(cell)->getUuid(), "cell of row 0");  // each row's subtree before the next row
  EXPECT_EQ(wide->getChildNodeWithName("last"), last);
  EXPECT_EQ(wide->getChildNodeWithName("row149"), wide->getChildren().back());
  // The rows end at 149, so this search walks the whole subtree and must come back with null.
  EXPECT_EQ(wide->getChildNodeWithName("row150"), nullptr);
}

TEST_F(LHNodeProtocolSearch, TheNodeAskedIsNeverItsOwnAnswer) {
  // The layer is also named ui, so a walk that began with the node asked would return the layer
  // itself. The nested node of that name has to be found instead.
  qw::Node* inner = ui->getChildNodeWithName("ui");
  ASSERT_NE(inner, nullptr);
  EXPECT_NE(inner, ui);
  EXPECT_EQ(LHGetNodeProtocol(inner)->getUuid(), "same-name-as-layer");
  // Asked for its own name, the nested node finds neither itself nor the layer above it, since a
  // search only goes down.
  EXPECT_EQ(LHGetNodeProtocol(inner)->getChildNodeWithName("ui"), nullptr);
}

TEST_F(LHNodeProtocolSearch, EngineNodesAndWhatTheyHoldAreInvisibleToLookups) {
  // A plain engine node holds a level node here. A walk that merely skipped the engine node but
  // still went on to its children would find belowEngine, so both are looked for.
  qw::Node* engineOnly = qw::Node::create();
  engineOnly->setName("engineOnly");
  ui->addChild(engineOnly, -5);  // first in child order
  LHNode* below = LHNode::createWithName("belowEngine");
  below->setUuid("below");
  engineOnly->addChild(below);

  EXPECT_EQ(ui->getChildNodeWithName("engineOnly"), nullptr);
  EXPECT_EQ(ui->getChildNodeWithName("belowEngine"), nullptr);
  EXPECT_EQ(ui->getChildNodeWithUUID("below"), nullptr);
  // With no tags asked for, the mode that needs all of them has nothing to miss, so nodes match.
  EXPECT_TRUE(ui->getChildrenWithTags({}, false).size() > 0);
  for (const qw::RefPtr<qw::Node>& n : ui->getChildrenOfType<qw::Node>()) EXPECT_NE(n.get(), below);
  // An engine node has no protocol part, and the answer is null rather than an error. The line
  // after it shows that the way from node to protocol and back still works for the hidden node.
  EXPECT_EQ(LHGetNodeProtocol(engineOnly), nullptr);
  EXPECT_EQ(LHGetNode(LHGetNodeProtocol(below)), below);
}

TEST_F(LHNodeProtocolSearch, UuidsAreSearchedTheSameWay) {
  // A search for the name ok stops at inner-ok, so the uuid is the way to reach this second node.
  qw::Node* outer = ui->getChildNodeWithUUID("outer-ok");
  ASSERT_NE(outer, nullptr);
  EXPECT_EQ(outer->getName(), "ok");
  EXPECT_EQ(ui->getChildNodeWithUUID("missing"), nullptr);
}

TEST_F(LHNodeProtocolSearch, TypesAreCollectedEachChildBeforeItsSubtree) {
  // The scene that is asked does not list itself, but its three layers are there, each followed by
  // what it holds. Every node of the level is a qw::Node, so this shows the whole walk.
  EXPECT_EQ(names(scene->getChildrenOfType<qw::Node>()),
            (std::vector<std::string>{"back", "world", "ui", "panel", "ok", "ok", "ui"}));
  std::vector<qw::RefPtr<LHUINode>> layers = scene->getChildrenOfType<LHUINode>();
  ASSERT_EQ(layers.size(), 1u);
  EXPECT_EQ(layers[0].get(), ui);
  // The game world is a sibling of the ui layer, not below it, so it is out of reach from here
  // although the scene would find it.
  EXPECT_TRUE(ui->getChildrenOfType<LHGameWorldNode>().empty());
}

TEST_F(LHNodeProtocolSearch, TagSearchInAnyAndAllModes) {
  // The uuids are listed in the order in which the walk finds the nodes; the test compares that
  // order too.
  struct Case {
    std::vector<std::string> tags;
    bool any;
    std::vector<std::string> uuids;
  };
  const Case cases[] = {
      {{"button"}, true, {"inner-ok", "outer-ok"}},
      {{"button", "inner"}, true, {"inner-ok", "outer-ok"}},  // taken once even with two matching tags
      {{"button", "inner"}, false, {"inner-ok"}},
      {{"button", "box"}, false, {}},
      {{"box"}, true, {"panel"}},
      {{"nothing"}, true, {}},
  };
  for (const Case& c : cases) {
    std::vector<std::string> found;
    for (const qw::RefPtr<qw::Node>& n : ui->getChildrenWithTags(c.tags, c.any)) {
      found.push_back(LHGetNodeProtocol(n)->getUuid());
    }
    EXPECT_EQ(found, c.uuids) << (c.any ? "any " : "all ") << c.tags.size();
  }
}

// --- reading a node dictionary -------------------------------------------------------------

class LHNodeProtocolReading : public LevelKitTest {
 protected:
  // The level goes through a real file, so parsing is covered as well as node creation. Each call
  // overwrites the same file. The children and keys belong to the ui layer, beside an otherwise
  // bare game world.
  qw::RefPtr<LHScene> load(qw::ValueVector uiChildren, qw::ValueMap uiKeys = {}) {
    writePlist("Published/Reading.lhplist",
               level({node("LHGameWorldNode", "world"),
                      node("LHUINode", "ui", std::move(uiKeys), std::move(uiChildren))}));
    return LHScene::createWithContentOfFile("Published/Reading.lhplist");
  }
};

TEST_F(LHNodeProtocolReading, CommonKeysAreApplied) {
  qw::RefPtr<LHScene> scene = load({node("LHNode", "n",
                                         {{"uuid", "u"},
                                          {"tags", qw::ValueVector{"a", "b"}},
                                          {"size", "{30, 20}"},
                                          {"colorOverlay", "{{1, 0.5}, {0, 1}}"},
                                          {"alpha", 127.9},
                                          {"rotation", 33.5},
                                          {"zOrder", 4},
                                          {"scale", "{2, 0.5}"},
                                          {"anchor", "{0, 0}"},
                                          {"userPropertyInfo", qw::ValueMap{{"speed", 3}}},
                                          {"userPropertyName", "Nobody"}})});
  ASSERT_TRUE(scene);
  auto* n = dynamic_cast<LHNode*>(scene->getUINode()->getChildNodeWithName("n"));
  ASSERT_NE(n, nullptr);
  EXPECT_EQ(n->getUuid(), "u");
  EXPECT_EQ(n->getTags(), (std::vector<std::string>{"a", "b"}));
  EXPECT_TRUE(n->containsTag("b"));
  EXPECT_FALSE(n->containsTag("B"));
  EXPECT_EQ(n->getContentSize(), qw::Size(30, 20));
  // The overlay lists red, green, blue and alpha: {1, 0.5} and {0, 1}. Green is 0.5 times 255 =
  // 127.5, cut to 127 and not rounded.
  EXPECT_EQ(n->getColor(), (qw::Color3B{255, 127, 0}));
  // The opacity comes from the alpha key, with 127.9 cut to 127. Had the overlay's own alpha of 1
  // been used, it would be 255.
  EXPECT_EQ(n->getOpacity(), 127);
  EXPECT_FLOAT_EQ(n->getRotation(), 33.5f);
  EXPECT_EQ(n->getLocalZOrder(), 4);
  EXPECT_FLOAT_EQ(n->getScaleX(), 2.0f);
  EXPECT_FLOAT_EQ(n->getScaleY(), 0.5f);
  EXPECT_EQ(n->getAnchorPoint(), qw::Vec2(0, 1));  // editor anchors grow downward
  EXPECT_EQ(n->getUserProperty(), nullptr);        // no user-property class is known
  EXPECT_TRUE(n->isNode());
  EXPECT_FALSE(n->isSprite());
}

TEST_F(LHNodeProtocolReading, AbsentKeysLeaveTheEngineDefaults) {
  qw::RefPtr<LHScene> scene = load({node("LHNode", "", {{"alpha", 300}})});
  ASSERT_TRUE(scene);
  ASSERT_EQ(scene->getUINode()->getChildrenCount(), 1u);
  // The node is taken by its index because it has no name to search for. The count checked just
  // before makes the index valid.
  auto* n = dynamic_cast<LHNode*>(scene->getUINode()->getChildren()[0]);
  ASSERT_NE(n, nullptr);
  EXPECT_EQ(n->getName(), "");
  EXPECT_EQ(n->getUuid(), "");
  EXPECT_TRUE(n->getTags().empty());
  EXPECT_EQ(n->getOpacity(), 44);  // 300 keeps its low byte
  EXPECT_EQ(n->getColor(), qw::Color3B::WHITE);
  EXPECT_FLOAT_EQ(n->getScaleX(), 1.0f);
  EXPECT_EQ(n->getPosition(), qw::Vec2());
}

TEST_F(LHNodeProtocolReading, UnitPositionsForTopLevelAndNestedNodes) {
  // The values follow from a design size of 375 by 667, with y measured downward in the file and
  // upward in the engine. The ui layer's own generalPosition is there to show that it is ignored.
  qw::RefPtr<LHScene> scene =
      load({node("LHNode", "centre", {{"generalPosition", "{0.5, 0.5}"}}),
            node("LHNode", "parent", {{"size", "{100, 50}"}, {"generalPosition", "{0.5, 0.5}"}},
                 {node("LHNode", "child", {{"generalPosition", "{0, 0}"}}),
                  node("LHNode", "offCentre", {{"generalPosition", "{0.1, 0.1}"}})}),
            node("LHNode", "perDevice",
                 {{"generalPosition", "{0.5, 0.5}"},
                  {"devicePositions", qw::ValueMap{{"750x1334", "{0, 1}"}, {"640x1136", "{1, 1}"}}}}),
            node("LHNode", "emptyDevice",
                 {{"generalPosition", "{1, 0}"}, {"devicePositions", qw::ValueMap{{"750x1334", ""}}}}),
            node("LHNode", "onlyDevice", {{"devicePositions", qw::ValueMap{{"750x1334", "{1, 1}"}}}})},
           {{"generalPosition", "{0.9, 0.9}"}});
  ASSERT_TRUE(scene);
  LHUINode* ui = scene->getUINode();
  EXPECT_EQ(ui->getPosition(), qw::Vec2());  // layers sit at the origin whatever the file says
  // At the top level x is 0.5 times 375 = 187.5, and y is 667 - 0.5 times 667 = 333.5.
  EXPECT_EQ(ui->getChildNodeWithName("centre")->getPosition(), qw::Vec2(187.5f, 333.5f));
  // A nested node is measured from its parent's centre: {0, 0} in a parent of 100 by 50 lands on
  // (50, 25), not on a corner.
  EXPECT_EQ(ui->getChildNodeWithName("child")->getPosition(), qw::Vec2(50.0f, 25.0f));
  const qw::Vec2 off = ui->getChildNodeWithName("offCentre")->getPosition();
  // The unit value still scales the design size, not the parent's: 0.1 times 375 is 37.5, plus
  // half the parent's width. For y, 0.1 times 667 is 66.7, taken from the parent's height of 50
  // together with half that height, which gives -41.7.
  EXPECT_FLOAT_EQ(off.x, 37.5f + 50.0f);
  EXPECT_FLOAT_EQ(off.y, 50.0f - 66.7f - 25.0f);
  // The 750x1334 entry wins over both generalPosition and the other device: {0, 1} gives x = 0 and
  // y = 667 - 667 = 0.
  EXPECT_EQ(ui->getChildNodeWithName("perDevice")->getPosition(), qw::Vec2(0.0f, 0.0f));
  EXPECT_EQ(ui->getChildNodeWithName("emptyDevice")->getPosition(), qw::Vec2(375.0f, 667.0f));
  // Without a generalPosition the device entry is not looked at. It would have given (375, 0), but
  // the node stays at the origin.
  EXPECT_EQ(ui->getChildNodeWithName("onlyDevice")->getPosition(), qw::Vec2());
}

TEST_F(LHNodeProtocolReading, UnknownTypesAreReportedAndSkippedWithTheirChildren) {
  qw::RefPtr<LHScene> scene =
      load({node("LHSprit", "typo", {}, {node("LHNode", "orphan")}), node("LHNode", "after"),
            qw::ValueMap{{"name", "untyped"}}, "not a dictionary"});
  ASSERT_TRUE(scene);
  EXPECT_TRUE(logged("UNKNOWN NODE TYPE LHSprit\n"));
  EXPECT_TRUE(logged("UNKNOWN NODE TYPE \n"));
  EXPECT_EQ(scene->getChildNodeWithName("typo"), nullptr);
  EXPECT_EQ(scene->getChildNodeWithName("orphan"), nullptr);
  EXPECT_NE(scene->getChildNodeWithName("after"), nullptr);
  EXPECT_EQ(scene->getUINode()->getChildrenCount(), 1u);
}

TEST_F(LHNodeProtocolReading, TheGameWorldLayerKeepsStillWhileTheSceneLoads) {
  writePlist("Published/Still.lhplist",
             level({node("LHGameWorldNode", "world", {{"scale", "{2, 3}"}, {"generalPosition", "{1, 1}"}})}));
  qw::RefPtr<LHScene> scene = LHScene::createWithContentOfFile("Published/Still.lhplist");
  ASSERT_TRUE(scene);
  LHGameWorldNode* world = scene->getGameWorldNode();
  // The file asks for a scale of {2, 3} and another position, yet the layer still has its defaults
  // after loading. From here on the same setters must work, so the guard may last only as long as
  // the load.
  EXPECT_FLOAT_EQ(world->getScaleX(), 1.0f);
  EXPECT_FLOAT_EQ(world->getScaleY(), 1.0f);
  EXPECT_EQ(world->getPosition(), qw::Vec2());
  world->setScale(2.0f);
  world->setPosition(qw::Vec2{5.0f, 6.0f});
  // Set after the uniform scale of 2, this may change y alone; x has to remain 2.
  world->setScaleY(4.0f);
  EXPECT_FLOAT_EQ(world->getScaleX(), 2.0f);
  EXPECT_FLOAT_EQ(world->getScaleY(), 4.0f);
  EXPECT_EQ(world->getPosition(), qw::Vec2(5, 6));
  world->setGravity({1.0f, -2.0f});
  // Gravity set on the layer is read back from the scene as well, so the two must not keep values
  // that can drift apart.
  EXPECT_EQ(world->getGravity(), qw::Vec2(1.0f, -2.0f));
  EXPECT_EQ(scene->getGlobalGravity(), qw::Vec2(1.0f, -2.0f));
}

// --- the factory's special cases ----------------------------------------------------------------

// A game node that is also a joint: it checks at late loading that the whole
// tree exists.
class LateJoint : public LHNode, public LHJointsProtocol {
 public:
  bool lateLoading() override {
    // The node must already hang in the scene's tree for findScene to reach it. The lookup
    // succeeds only if later, which comes after the joint in the file, has been created by now.
    sawLaterNode = LHScene::findScene(this)->getChildNodeWithName("later") != nullptr;
    ++lateLoadings;
    return true;
  }
  bool sawLaterNode = false;
  int lateLoadings = 0;
};

class SubclassScene : public LHScene {
 public:
  static SubclassScene* create(const std::string& file) {
    return levelkit::test::createSceneOfType<SubclassScene>(file);
  }
  // Returning a function makes the factory build the node with it. An empty one leaves the node to
  // its plain levelkit type, with a warning in the log.
  NodeCreationFunction createNodeObjectForSubclassWithName(const std::string& subclassTypeName,
                                                           const std::string& lhTypeName) override {
    // Recorded before the decision, so that refused types appear in the list too.
    asked.push_back(subclassTypeName + "/" + lhTypeName);
    if (subclassTypeName == "LateJoint") return &LHCreateNodeWithDictionary<LateJoint>;
    return {};
  }
  std::vector<std::string> asked;
};

TEST_F(LHNodeProtocolReading, SubclassesAreAskedForAndJointsLoadLate) {
  writePlist("Published/Subclass.lhplist",
             level({node("LHUINode", "ui", {},
                         {node("LHNode", "joint", {{"subclassNodeType", "LateJoint"}}),
                          node("LHNode", "fallback", {{"subclassNodeType", "Unknown"}}),
                          node("LHNode", "plain", {{"subclassNodeType", ""}}), node("LHNode", "later")})}));
  qw::RefPtr<SubclassScene> scene = SubclassScene::create("Published/Subclass.lhplist");
  ASSERT_TRUE(scene);
  // Four nodes are loaded but only two questions are asked: plain and later are built without
  // consulting the scene.
  EXPECT_EQ(scene->asked, (std::vector<std::string>{"LateJoint/LHNode", "Unknown/LHNode"}));

  auto* joint = dynamic_cast<LateJoint*>(scene->getChildNodeWithName("joint"));
  ASSERT_NE(joint, nullptr);
  // Exactly one call is allowed. A second one would mean that a joint already completed is still
  // being asked.
  EXPECT_EQ(joint->lateLoadings, 1);
  EXPECT_TRUE(joint->sawLaterNode);

  EXPECT_TRUE(
      logged("\n\nWARNING: Expected a class of type Unknown subclassed from LHNode but nothing was returned. "
             "Check your "
             "\"createNodeObjectForSubclassWithName\" method and make sure you return a valid creation "
             "function.\n\n"));
  // The unknown subclass costs the node only its special class; it is still created as an LHNode.
  EXPECT_NE(dynamic_cast<LHNode*>(scene->getChildNodeWithName("fallback")), nullptr);
  EXPECT_NE(scene->getChildNodeWithName("plain"), nullptr);
}

TEST_F(LHNodeProtocolReading, JointsAreMadeOnlyInsideAScene) {
  qw::RefPtr<LHScene> scene = load({});
  ASSERT_TRUE(scene);
  const qw::ValueMap joint = node("LHRevoluteJoint", "hinge");
  // The null result does not mean failure for a joint: the next lines find the hinge among the
  // layer's children. Code that creates joints this way has to look the node up instead of testing
  // the result.
  EXPECT_EQ(LHNodeProtocol::createLHNodeWithDictionary(joint, scene->getUINode()), nullptr);
  ASSERT_NE(scene->getUINode()->getChildNodeWithName("hinge"), nullptr);
  EXPECT_TRUE(dynamic_cast<LHRevoluteJointNode*>(scene->getUINode()->getChildNodeWithName("hinge"))
                  ->isRevoluteJointNode());

  qw::RefPtr<LHNode> loose = LHNode::createWithName("loose");
  // The same dictionary under a parent outside any scene also returns null, but here nothing was
  // added. The child count is what tells the two outcomes apart.
  EXPECT_EQ(LHNodeProtocol::createLHNodeWithDictionary(joint, loose), nullptr);
  EXPECT_EQ(loose->getChildrenCount(), 0u);
  // Plain kinds are made outside a scene too (placed with a zero design size).
  EXPECT_NE(LHNodeProtocol::createLHNodeWithDictionary(node("LHNode", "free"), loose), nullptr);
  EXPECT_EQ(loose->getChildrenCount(), 1u);
}

TEST_F(LHNodeProtocolReading, EveryKindOfTheTypeTableLoadsItsCommonKeysAndChildren) {
  const char* kinds[] = {"LHBone",     "LHBoneNodes",     "LHCamera",      "LHBezier", "LHTexturedShape",
                         "LHParallax", "LHParallaxLayer", "LHAreaGravity", "LHNode",   "LHAsset"};
  qw::ValueVector children;
  for (const char* kind : kinds) {
    // The type name serves as the uuid and as the prefix of both names, so each kind can be found
    // again without a second table. The nested child checks that a kind loads what lies below it.
    children.push_back(node(kind, std::string(kind) + "Node", {{"uuid", kind}},
                            {node("LHNode", std::string(kind) + "Child")}));
  }
  children.push_back(node("LHWaves", "water"));
  qw::RefPtr<LHScene> scene = load(std::move(children));
  ASSERT_TRUE(scene);
  for (const char* kind : kinds) {
    qw::Node* made = scene->getChildNodeWithUUID(kind);
    // A type the factory does not know would be skipped with its children, so a missing table
    // entry fails here and the message names the kind.
    ASSERT_NE(made, nullptr) << kind;
    EXPECT_EQ(made->getName(), std::string(kind) + "Node");
    EXPECT_NE(scene->getChildNodeWithName(std::string(kind) + "Child"), nullptr) << kind;
  }
  // The type in the file is LHWaves, while the node answers to isWater, so the kind is checked
  // through the protocol and not by its type name.
  const LHNodeProtocol* water = LHGetNodeProtocol(scene->getChildNodeWithName("water"));
  ASSERT_NE(water, nullptr);
  EXPECT_TRUE(water->isWater());
  EXPECT_TRUE(LHGetNodeProtocol(scene->getChildNodeWithName("LHCameraNode"))->isCamera());
  EXPECT_TRUE(LHGetNodeProtocol(scene->getChildNodeWithName("LHTexturedShapeNode"))->isShape());
  EXPECT_FALSE(logged("UNKNOWN NODE TYPE LHWaves\n"));
}

}  // namespace
