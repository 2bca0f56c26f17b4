/*
 * Builds small level property lists in code, writes them to scratch files, loads them as scenes
 * and checks what the loader made of each one. The device cases share one parameterised test,
 * while the loading tests each change a few root keys of a minimal level and compare the scene,
 * its layers, its physics world or the log. The touch tests use a scene subclass that records what
 * its hooks receive. They drive it either through the director's queue, which needs a running
 * scene, or by calling the touch handlers directly. Pinch detection remembers the last finger
 * distance, so the steps of that test depend on their order.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/Director.h"
#include "engine/PhysicsWorld.h"
#include "engine/Touch.h"
#include "levelkit/LHBackUINode.h"
#include "levelkit/LHGameWorldNode.h"
#include "levelkit/LHNode.h"
#include "levelkit/LHScene.h"
#include "levelkit/LHUINode.h"
#include "levelkit/LevelKitTestSupport.h"

namespace {

using levelkit::test::device;
using levelkit::test::level;
using levelkit::test::LevelKitTest;
using levelkit::test::node;

// --- device choice ------------------------------------------------------------------

struct DeviceCase {
  // Becomes the last part of the generated test's name, so it must be unique among the rows and
  // made of letters, digits or underscores, as GoogleTest demands.
  const char* label;
  qw::ValueVector devices;
  qw::Size sceneSize;
  float contentScale;
};

class LHSceneDevices : public LevelKitTest, public ::testing::WithParamInterface<DeviceCase> {};

TEST_P(LHSceneDevices, ChoosesTheDeviceAndScalesToTheReferenceLayout) {
  const DeviceCase& c = GetParam();
  qw::ValueMap root = level();
  // Replaces the device list of the minimal level and leaves its other keys alone, so the rows
  // differ in nothing but their devices.
  root.insert_or_assign("devices", c.devices);
  writePlist("Published/Devices.lhplist", root);

  qw::RefPtr<LHScene> scene = LHScene::createWithContentOfFile("Published/Devices.lhplist");
  ASSERT_TRUE(scene);
  EXPECT_FLOAT_EQ(scene->getContentSize().width, c.sceneSize.width);
  EXPECT_FLOAT_EQ(scene->getContentSize().height, c.sceneSize.height);
  // The scale and the design size belong to the shared director, not to the scene. They are what
  // this load has just set.
  EXPECT_FLOAT_EQ(qw::Director::getInstance().getContentScaleFactor(), c.contentScale);
  // The same suffix is expected in every row, including those whose single device was built with
  // another one.
  EXPECT_EQ(scene->getCurrentDeviceSuffix(), "iphone6");
  // The view gets one point more than the scene across.
  const qw::Size design = qw::Director::getInstance().getDesignResolutionSize();
  EXPECT_FLOAT_EQ(design.width, c.sceneSize.width + 1.0f);
  EXPECT_FLOAT_EQ(design.height, c.sceneSize.height);
  const qw::Vec2 offset = scene->getDesignOffset();
  // The offset centres the 375 by 667 design area in the scene. For the 414 by 736 row that is
  // 19.5 across and 34.5 up.
  EXPECT_FLOAT_EQ(offset.x, (c.sceneSize.width - 375.0f) / 2.0f);
  EXPECT_FLOAT_EQ(offset.y, (c.sceneSize.height - 667.0f) / 2.0f);
}

// The scene size is the device's pixels divided by its ratio: 1242 / 3 = 414, and 1080 / 1.8 =
// 600. The ratio 3 is kept as the content scale, while the rows with ratio 1, 1.8 or 2 all end at
// 1.2. In the first row the second entry is chosen although another one comes before it.
INSTANTIATE_TEST_SUITE_P(
    Table, LHSceneDevices,
    ::testing::Values(
        DeviceCase{"ReferenceEntryWinsOverFirst",
                   {device("{1536, 2048}", 2.0, "ipadhd"), device("{750, 1334}", 2.0, "iphone6")},
                   {375.0f, 667.0f},
                   1.2f},
        DeviceCase{"RatioThreeIsKept", {device("{1242, 2208}", 3.0, "iphone6plus")}, {414.0f, 736.0f}, 3.0f},
        DeviceCase{
            "RatioOneKeepsTheDeviceSize", {device("{640, 1136}", 1.0, "iphone5")}, {640.0f, 1136.0f}, 1.2f},
        DeviceCase{
            "RatioOnePointEight", {device("{1080, 1920}", 1.8, "android")}, {600.0f, 1066.6666f}, 1.2f}),
    [](const ::testing::TestParamInfo<DeviceCase>& param) { return std::string(param.param.label); });

// --- failures -------------------------------------------------------------------------

class LHSceneLoading : public LevelKitTest {};

// A file that cannot be found has no full path, so the message shows nothing between "at" and
// "doesn't", just the two spaces.
TEST_F(LHSceneLoading, AMissingFileIsReportedAndAnswersNone) {
  EXPECT_EQ(LHScene::createWithContentOfFile("Published/Nowhere.lhplist"), nullptr);
  EXPECT_TRUE(logged(
      "\nERROR: Could not load level file Published/Nowhere.lhplist. The file located at  doesn't exist.\n"));
}

TEST_F(LHSceneLoading, UnreadableFilesAreReportedAsInvalid) {
  // Four ways to be unreadable: plain text, an empty file, XML that breaks off before its closing
  // tag, and a well-formed list whose root is an array where a dictionary is needed.
  const char* texts[] = {"not a property list", "", "<plist><dict><key>a</key></dict>",
                         "<plist version=\"1.0\"><array><string>x</string></array></plist>"};
  for (const char* text : texts) {
    // Empties the log for each text; otherwise the message from the round before would satisfy the
    // check.
    clearLog();
    writeText("Published/Bad.lhplist", text);
    EXPECT_EQ(LHScene::createWithContentOfFile("Published/Bad.lhplist"), nullptr) << text;
    // Unlike a missing file, this one exists, so the message has to name its full path.
    const std::string full = (scratch_ / "Published/Bad.lhplist").string();
    EXPECT_TRUE(logged("\nERROR: Could not load level file Published/Bad.lhplist. The file located at " +
                       full + " does not appear to be valid.\n"))
        << text;
  }
}

TEST_F(LHSceneLoading, ALevelWithoutUsableDevicesDoesNotLoad) {
  // The cases are a missing key, an empty list, a string in place of a list, a ratio of 0 and a
  // device with no size. The scene size is pixels divided by ratio, so a zero ratio or a missing
  // size leaves nothing to lay out with.
  qw::ValueMap noDevices = level();
  noDevices.erase("devices");
  qw::ValueMap emptyDevices = level();
  emptyDevices.insert_or_assign("devices", qw::ValueVector{});
  qw::ValueMap wrongKind = level();
  wrongKind.insert_or_assign("devices", "{750, 1334}");
  qw::ValueMap zeroRatio = level();
  zeroRatio.insert_or_assign("devices", qw::ValueVector{device("{750, 1334}", 0.0)});
  qw::ValueMap noSize = level();
  noSize.insert_or_assign("devices", qw::ValueVector{qw::ValueMap{{"ratio", 2.0}}});
  for (const qw::ValueMap& root : {noDevices, emptyDevices, wrongKind, zeroRatio, noSize}) {
    clearLog();
    writePlist("Published/NoDevices.lhplist", root);
    EXPECT_EQ(LHScene::createWithContentOfFile("Published/NoDevices.lhplist"), nullptr);
    EXPECT_TRUE(logged("\nERROR: Level doesn't contain valid devices."));
  }
}

// --- what a loaded level sets up ----------------------------------------------------------

TEST_F(LHSceneLoading, TheSceneIsNamedAfterTheFileAndReadsTheRootsCommonKeys) {
  qw::ValueMap root = level({node("LHGameWorldNode", "world"), node("LHUINode", "ui")});
  root.insert_or_assign("uuid", "root-uuid");
  root.insert_or_assign("tags", qw::ValueVector{"screen"});
  // The size and name are set here to be overruled: the scene keeps the size of its device and
  // takes its name from the file path. The uuid and tags are read as they stand.
  root.insert_or_assign("size", "{10, 10}");
  root.insert_or_assign("name", "ignored");
  root.insert_or_assign("backgroundColor", "{{1, 0}, {0, 1}}");
  writePlist("Published/Root.lhplist", root);

  qw::RefPtr<LHScene> scene = LHScene::createWithContentOfFile("Published/Root.lhplist");
  ASSERT_TRUE(scene);
  EXPECT_EQ(scene->getName(), "Published/Root.lhplist");
  EXPECT_EQ(scene->getUuid(), "root-uuid");
  EXPECT_TRUE(scene->containsTag("screen"));
  EXPECT_EQ(scene->getPosition(), qw::Vec2());
  EXPECT_FLOAT_EQ(scene->getContentSize().width, 375.0f);
  EXPECT_FALSE(scene->isLoading());
  EXPECT_TRUE(scene->isScene());
  ASSERT_EQ(scene->getDevices().size(), 1u);
  // Compares addresses, so the current device must be the entry inside the scene's own list and
  // not a copy of it.
  EXPECT_EQ(scene->getCurrentDevice(), &scene->getDevices()[0]);
  EXPECT_EQ(scene->getDesignResolutionSize(), qw::Size(375, 667));
  EXPECT_EQ(scene->getGameWorldRect(), qw::Rect());
  // A level without bodies makes its physics world only when asked for it.
  EXPECT_EQ(scene->findPhysicsWorld(), nullptr);
  // This call creates the world, so the check that none exists has to come before it. From here on
  // both getters return the same one.
  ASSERT_NE(scene->getPhysicsWorld(), nullptr);
  EXPECT_EQ(scene->findPhysicsWorld(), scene->getPhysicsWorld());
}

TEST_F(LHSceneLoading, LayersAreTheFirstOfTheirTypeInPreOrderAndStayCached) {
  // The first UI layer sits inside a plain node; a second one follows at the top.
  writePlist("Published/Layers.lhplist",
             level({node("LHNode", "holder", {}, {node("LHUINode", "innerUI")}), node("LHUINode", "outerUI"),
                    node("LHGameWorldNode", "world")}));
  qw::RefPtr<LHScene> scene = LHScene::createWithContentOfFile("Published/Layers.lhplist");
  ASSERT_TRUE(scene);
  ASSERT_NE(scene->getUINode(), nullptr);
  // The walk goes into a node's children before it moves on to the next sibling, so the layer
  // inside the holder is met before the one at the top level.
  EXPECT_EQ(scene->getUINode()->getName(), "innerUI");
  EXPECT_EQ(scene->getGameWorldNode()->getName(), "world");
  // A layer type that the level does not contain gives null, so callers have to check before using
  // it.
  EXPECT_EQ(scene->getBackUINode(), nullptr);

  LHUINode* first = scene->getUINode();
  // adopt takes over the reference that new created, without adding a second one. Wrapping the raw
  // pointer the usual way would leave the count one too high and leak the node.
  qw::RefPtr<LHUINode> earlier = qw::RefPtr<LHUINode>::adopt(new LHUINode());
  // The order of -10 puts this layer in front of the others, so a fresh search would find it
  // first. The unchanged answer proves that the first result is kept.
  scene->addChild(earlier, -10);
  EXPECT_EQ(scene->getUINode(), first);
}

TEST_F(LHSceneLoading, TopLevelLayersAreTheFirstOfTheirTypeInDrawingOrder) {
  // All layers directly under the scene (found without a walk): the child
  // order, sorted by z-order, decides, as it does for the walk.
  writePlist("Published/TopLayers.lhplist",
             level({node("LHUINode", "lateUI", {{"zOrder", 5}}), node("LHGameWorldNode", "world"),
                    node("LHUINode", "earlyUI", {{"zOrder", -1}}), node("LHBackUINode", "back")}));
  qw::RefPtr<LHScene> scene = LHScene::createWithContentOfFile("Published/TopLayers.lhplist");
  ASSERT_TRUE(scene);
  ASSERT_NE(scene->getUINode(), nullptr);
  // This layer comes third in the file but has order -1, ahead of the one listed first with order
  // 5. The sorted order decides, not the order in the file.
  EXPECT_EQ(scene->getUINode()->getName(), "earlyUI");
  ASSERT_NE(scene->getGameWorldNode(), nullptr);
  EXPECT_EQ(scene->getGameWorldNode()->getName(), "world");
  ASSERT_NE(scene->getBackUINode(), nullptr);
  EXPECT_EQ(scene->getBackUINode()->getName(), "back");
}

TEST_F(LHSceneLoading, DesignOffsetCentresASmallerDesignArea) {
  qw::ValueMap root =
      level({node("LHUINode", "ui", {}, {node("LHNode", "corner", {{"generalPosition", "{0, 0}"}})})});
  root.insert_or_assign("designResolution", "{320, 568}");
  writePlist("Published/Offset.lhplist", root);
  qw::RefPtr<LHScene> scene = LHScene::createWithContentOfFile("Published/Offset.lhplist");
  ASSERT_TRUE(scene);
  // Half of what the 375 by 667 scene has left over: (375 - 320) / 2 = 27.5 and (667 - 568) / 2 =
  // 49.5.
  EXPECT_EQ(scene->getDesignOffset(), qw::Vec2(27.5f, 49.5f));
  qw::Node* corner = scene->getChildNodeWithName("corner");
  ASSERT_NE(corner, nullptr);
  // The position {0, 0} means the top left of the design area. With y pointing up, that is the
  // design height of 568 plus the offset of 49.5.
  EXPECT_EQ(corner->getPosition(), qw::Vec2(27.5f, 568.0f + 49.5f));
}

TEST_F(LHSceneLoading, GameWorldRectangleIsInDesignFractionsFromTheTopLeft) {
  qw::ValueMap general = level();
  general.insert_or_assign("gameWorld", qw::ValueMap{{"general", "{{0, 0}, {1, 1}}"}});
  writePlist("Published/General.lhplist", general);
  qw::RefPtr<LHScene> scene = LHScene::createWithContentOfFile("Published/General.lhplist");
  ASSERT_TRUE(scene);
  // The fractions run downwards from the top while the scene's y points up, so the rectangle
  // starts at y = 667 and its height is negative. Code that uses this rectangle has to expect that
  // sign.
  EXPECT_EQ(scene->getGameWorldRect(), qw::Rect(0, 667, 375, -667));

  qw::ValueMap perDevice = level();
  perDevice.insert_or_assign(
      "gameWorld", qw::ValueMap{{"general", "{{0, 0}, {1, 1}}"}, {"750x1334", "{{0.2, 0.5}, {2, 0.5}}"}});
  writePlist("Published/PerDevice.lhplist", perDevice);
  scene = LHScene::createWithContentOfFile("Published/PerDevice.lhplist");
  ASSERT_TRUE(scene);
  // The key with the device's pixel size wins over the general one. Its fractions give x = 0.2 *
  // 375 = 75, y = 667 - 0.5 * 667 = 333.5, width 2 * 375 = 750 and height -333.5.
  EXPECT_EQ(scene->getGameWorldRect(), qw::Rect(75, 333.5f, 750, -333.5f));

  // An empty chosen text leaves the rectangle at zero.
  qw::ValueMap empty = level();
  // The device's key is present, so it is chosen even though its text is empty, and the general
  // entry is not used in its place.
  empty.insert_or_assign("gameWorld", qw::ValueMap{{"750x1334", ""}, {"general", "{{0, 0}, {1, 1}}"}});
  writePlist("Published/Empty.lhplist", empty);
  scene = LHScene::createWithContentOfFile("Published/Empty.lhplist");
  ASSERT_TRUE(scene);
  EXPECT_EQ(scene->getGameWorldRect(), qw::Rect());
}

TEST_F(LHSceneLoading, PhysicsBoundariesAreFourStaticEdgesUnderTheGameWorld) {
  qw::ValueMap root = level({node("LHGameWorldNode", "world")});
  root.insert_or_assign("physicsBoundaries", qw::ValueMap{{"general", "{{0, 0}, {1, 1}}"}});
  writePlist("Published/Bounds.lhplist", root);
  qw::RefPtr<LHScene> scene = LHScene::createWithContentOfFile("Published/Bounds.lhplist");
  ASSERT_TRUE(scene);

  struct Edge {
    const char* name;
    qw::Vec2 from;
    qw::Vec2 to;
  };
  // The edges run clockwise, each starting where the one before it ended. The checks below compare
  // them by index, so both the order of creation and the direction of each edge count.
  const Edge edges[] = {{"LHPhysicsTopBoundary", {0, 667}, {375, 667}},
                        {"LHPhysicsRightBoundary", {375, 667}, {375, 0}},
                        {"LHPhysicsBottomBoundary", {375, 0}, {0, 0}},
                        {"LHPhysicsLeftBoundary", {0, 0}, {0, 667}}};
  // The level gives the game world no children of its own, so the four found here are all
  // boundaries.
  const std::vector<qw::Node*>& children = scene->getGameWorldNode()->getChildren();
  ASSERT_EQ(children.size(), 4u);
  for (std::size_t i = 0; i < 4; ++i) {
    auto* edge = dynamic_cast<LHNode*>(children[i]);
    ASSERT_NE(edge, nullptr);
    EXPECT_EQ(edge->getName(), edges[i].name);
    qw::PhysicsBody* body = edge->getPhysicsBody();
    ASSERT_NE(body, nullptr) << edges[i].name;
    EXPECT_TRUE(body->isStatic());
    // The bodies must already be in the scene's world after loading, without a frame having been
    // stepped.
    EXPECT_EQ(body->getWorld(), scene->getPhysicsWorld());
    ASSERT_EQ(body->getSegments().size(), 1u);
    EXPECT_EQ(body->getSegments()[0].from, edges[i].from) << edges[i].name;
    EXPECT_EQ(body->getSegments()[0].to, edges[i].to) << edges[i].name;
    EXPECT_FLOAT_EQ(body->getSegments()[0].radius, 1.0f);
  }
  EXPECT_EQ(scene->getPhysicsWorld()->getBodies().size(), 4u);
}

TEST_F(LHSceneLoading, GlobalGravityIsDirectionTimesForceTimesAHundred) {
  qw::ValueMap root = level();
  root.insert_or_assign("useGlobalGravity", true);
  // The direction is used as given and not scaled to length 1: 0.5 * 9.8 * 100 = 490 and -1 * 9.8
  // * 100 = -980.
  root.insert_or_assign("globalGravityDirection", "{0.5, -1}");
  root.insert_or_assign("globalGravityForce", 9.8);
  writePlist("Published/Gravity.lhplist", root);
  qw::RefPtr<LHScene> scene = LHScene::createWithContentOfFile("Published/Gravity.lhplist");
  ASSERT_TRUE(scene);
  EXPECT_NEAR(scene->getGlobalGravity().x, 490.0f, 1e-3f);
  EXPECT_NEAR(scene->getGlobalGravity().y, -980.0f, 1e-3f);
  // Set before the world existed, it is the world's once made.
  ASSERT_EQ(scene->findPhysicsWorld(), nullptr);
  EXPECT_NEAR(scene->getPhysicsWorld()->getGravity().x, 490.0f, 1e-3f);
  EXPECT_NEAR(scene->getPhysicsWorld()->getGravity().y, -980.0f, 1e-3f);
  // Once the world exists, a new gravity reaches it at once, with no step in between.
  scene->setGlobalGravity({0.0f, -5.0f});
  EXPECT_EQ(scene->getPhysicsWorld()->getGravity(), qw::Vec2(0.0f, -5.0f));

  // The direction and force stay in the root, so this shows that the switch alone decides. When it
  // is off, gravity falls back to the default of the physics world.
  root.insert_or_assign("useGlobalGravity", false);
  writePlist("Published/NoGravity.lhplist", root);
  scene = LHScene::createWithContentOfFile("Published/NoGravity.lhplist");
  ASSERT_TRUE(scene);
  EXPECT_EQ(scene->getGlobalGravity(), qw::Vec2(0.0f, qw::PhysicsWorld::kDefaultGravityY));
}

TEST_F(LHSceneLoading, TracedFixturesAreKeptByUuid) {
  qw::ValueMap root = level();
  // Each uuid leads to a list of fixtures, and each fixture is a list of points. An unknown uuid
  // gives an array that tests as false, so callers can check it without a separate lookup.
  root.insert_or_assign("tracedFixtures",
                        qw::ValueMap{{"u1", qw::ValueVector{qw::ValueVector{"{0, 0}", "{1, 0}", "{1, 1}"}}}});
  writePlist("Published/Fixtures.lhplist", root);
  qw::RefPtr<LHScene> scene = LHScene::createWithContentOfFile("Published/Fixtures.lhplist");
  ASSERT_TRUE(scene);
  const LHArray fixtures = scene->tracedFixturesWithUUID("u1");
  ASSERT_EQ(fixtures.count(), 1u);
  EXPECT_EQ(fixtures.arrayAtIndex(0).pointAtIndex(2), qw::Vec2(1, 1));
  EXPECT_FALSE(scene->tracedFixturesWithUUID("u2"));
}

TEST_F(LHSceneLoading, AssetFilesAreFoundBesideTheLevelAndReadOnce) {
  writePlist("Published/Map.lhplist", level());
  qw::RefPtr<LHScene> scene = LHScene::createWithContentOfFile("Published/Map.lhplist");
  ASSERT_TRUE(scene);
  // A miss must not be cached: the same name is asked for again below, once the file has been
  // written, and has to be found then. The name is given without the .plist ending that the file
  // on disk carries.
  EXPECT_FALSE(scene->assetInfoForFile("Note.lhasset"));  // not there yet, and not remembered as missing

  writePlist("Published/Note.lhasset.plist",
             qw::ValueMap{{"children", qw::ValueVector{node("LHNode", "x")}}});
  const LHDictionary first = scene->assetInfoForFile("Note.lhasset");
  ASSERT_TRUE(first);
  EXPECT_EQ(first.arrayForKey("children").count(), 1u);

  // With the file gone, the second call can succeed only from what the first one kept.
  removeScratchFile("Published/Note.lhasset.plist");
  const LHDictionary second = scene->assetInfoForFile("Note.lhasset");
  EXPECT_EQ(second.getValueMap(), first.getValueMap());  // the cached dictionary, no file read

  writeText("Published/Broken.lhasset.plist", "<plist>");
  EXPECT_FALSE(scene->assetInfoForFile("Broken.lhasset"));
  EXPECT_FALSE(scene->assetInfoForFile("../Published/Map.lhplist"));  // outside the roots: refused
}

TEST_F(LHSceneLoading, EditorBodyInfoKeepsTheFirstValuePerSprite) {
  writePlist("Published/Bodies.lhplist", level());
  qw::RefPtr<LHScene> scene = LHScene::createWithContentOfFile("Published/Bodies.lhplist");
  ASSERT_TRUE(scene);
  const std::string path = "Published/iphone6/Sheet.png";
  EXPECT_FALSE(scene->hasEditorBodyInfoForImageFilePath(path));
  // Neither a null pointer nor a value holding null is stored, and neither makes the image path
  // count as having body info.
  scene->setEditorBodyInfoForSpriteName("a", path, nullptr);
  const qw::Value null;
  scene->setEditorBodyInfoForSpriteName("a", path, &null);
  EXPECT_FALSE(scene->hasEditorBodyInfoForImageFilePath(path));

  const qw::Value first = qw::ValueMap{{"shape", 1}};
  const qw::Value second = qw::ValueMap{{"shape", 2}};
  scene->setEditorBodyInfoForSpriteName("a", path, &first);
  // The second value for the same sprite is dropped. The rule holds per sprite, so "b" on the same
  // image can still take that very value.
  scene->setEditorBodyInfoForSpriteName("a", path, &second);
  scene->setEditorBodyInfoForSpriteName("b", path, &second);
  EXPECT_TRUE(scene->hasEditorBodyInfoForImageFilePath(path));
  ASSERT_NE(scene->getEditorBodyInfoForSpriteName("a", path), nullptr);
  EXPECT_EQ(*scene->getEditorBodyInfoForSpriteName("a", path), first);
  EXPECT_EQ(*scene->getEditorBodyInfoForSpriteName("b", path), second);
  // An unknown sprite on a known image and a known sprite on an unknown image both give null.
  EXPECT_EQ(scene->getEditorBodyInfoForSpriteName("c", path), nullptr);
  EXPECT_EQ(scene->getEditorBodyInfoForSpriteName("a", "other.png"), nullptr);
}

// --- touches ------------------------------------------------------------------------------

class RecordingScene : public LHScene {
 public:
  static RecordingScene* create(const std::string& file) {
    return levelkit::test::createSceneOfType<RecordingScene>(file);
  }
  bool onTouchBegan(qw::Touch* touch) override {
    // Saves the phase and position as one string, so a whole sequence of touches can be compared
    // with a list in a single check.
    events.push_back("began " + where(touch));
    return true;
  }
  void onTouchMoved(qw::Touch* touch) override { events.push_back("moved " + where(touch)); }
  void onTouchEnded(qw::Touch* touch) override { events.push_back("ended " + where(touch)); }
  void onTouchCancelled(qw::Touch* touch) override { events.push_back("cancelled " + where(touch)); }
  void didPinchAtLocation(qw::Vec2 location, float delta, bool closing) override {
    pinches.push_back({location, delta, closing});
    // Passes the pinch on to the base class after recording it, so the scene's own handling still
    // runs.
    LHScene::didPinchAtLocation(location, delta, closing);
  }

  struct Pinch {
    qw::Vec2 location;
    float delta;
    bool closing;
  };
  std::vector<std::string> events;
  std::vector<Pinch> pinches;

 private:
  // Cuts the coordinates down to whole numbers, which keeps the expected strings short. The tests
  // use whole coordinates, so nothing is lost.
  static std::string where(const qw::Touch* touch) {
    return std::to_string(static_cast<int>(touch->getLocation().x)) + "," +
           std::to_string(static_cast<int>(touch->getLocation().y));
  }
};

class LHSceneTouches : public LevelKitTest {
 protected:
  // Loads the scene but does not run it, so each test decides whether the director is involved. If
  // loading fails, the fatal assertion keeps the test body from using a null scene.
  void SetUp() override {
    LevelKitTest::SetUp();
    writePlist("Published/Touches.lhplist", level({node("LHGameWorldNode", "world")}));
    scene = RecordingScene::create("Published/Touches.lhplist");
    ASSERT_TRUE(scene);
  }
  // Takes the previous position before the current one, so a call reads as from and to, while the
  // Touch fields have the current one first. The last field gets the previous position too.
  static qw::Touch touch(int id, qw::Vec2 previous, qw::Vec2 now) {
    return qw::Touch{id, now, previous, previous};
  }

  qw::RefPtr<RecordingScene> scene;
};

TEST_F(LHSceneTouches, TheFirstTouchReachesTheHooksOnlyWhileTheSceneIsActive) {
  qw::Director& director = qw::Director::getInstance();
  director.queueTouch(qw::TouchPhase::Began, 1, {10, 20});
  director.stepFrames(1);
  EXPECT_TRUE(scene->events.empty());  // not running yet

  // The scene takes over on the step after this call, so the touches that should be heard are
  // queued only after that step.
  director.runWithScene(scene);
  director.stepFrames(1);
  director.queueTouch(qw::TouchPhase::Began, 1, {10, 20});
  director.queueTouch(qw::TouchPhase::Moved, 1, {15, 25});
  director.queueTouch(qw::TouchPhase::Ended, 1, {30, 40});
  // The first finger has been lifted by now, so this one counts as the first touch again and
  // reaches the hooks.
  director.queueTouch(qw::TouchPhase::Began, 2, {1, 2});
  director.queueTouch(qw::TouchPhase::Cancelled, 2, {3, 4});
  director.stepFrames(1);
  EXPECT_EQ(scene->events, (std::vector<std::string>{"began 10,20", "moved 15,25", "ended 30,40", "began 1,2",
                                                     "cancelled 3,4"}));

  director.replaceScene(qw::Scene::create());
  director.stepFrames(1);
  // Cleared after the switch is complete, so whatever the switch itself may have caused is not
  // counted. The fixture's reference keeps the replaced scene alive for the last check.
  scene->events.clear();
  director.queueTouch(qw::TouchPhase::Began, 3, {5, 5});
  director.queueMouseScroll(0, 1, {5, 5});
  director.stepFrames(1);
  EXPECT_TRUE(scene->events.empty());
}

TEST_F(LHSceneTouches, APinchNeedsTwoRealMovesInOppositeDirections) {
  qw::Touch a = touch(1, {100, 100}, {100, 100});
  qw::Touch b = touch(2, {200, 100}, {200, 100});
  // The handlers are called directly here, without the director, so the scene need not be running.
  scene->onTouchesBegan({&a, &b});

  // One finger barely moves (1, 1): nothing, and nothing is stored.
  a = touch(1, {100, 100}, {101, 101});
  // This finger moves 10 while the other moves 1 on each axis. Both have to move enough, so the
  // pair is ignored.
  b = touch(2, {200, 100}, {210, 100});
  scene->onTouchesMoved({&a, &b});
  EXPECT_TRUE(scene->pinches.empty());

  // The first real move only stores the distance (110 apart).
  a = touch(1, {100, 100}, {95, 100});
  b = touch(2, {200, 100}, {205, 100});
  scene->onTouchesMoved({&a, &b});
  EXPECT_TRUE(scene->pinches.empty());

  // Apart again, in opposite directions on x: opening by 10 around the middle.
  a = touch(1, {95, 100}, {90, 100});
  b = touch(2, {205, 100}, {210, 100});
  scene->onTouchesMoved({&a, &b});
  ASSERT_EQ(scene->pinches.size(), 1u);
  // The location is the midpoint of the two fingers, (90 + 210) / 2 = 150. The delta is the new
  // distance less the stored one, 120 - 110 = 10.
  EXPECT_EQ(scene->pinches[0].location, qw::Vec2(150, 100));
  EXPECT_FLOAT_EQ(scene->pinches[0].delta, 10.0f);
  EXPECT_FALSE(scene->pinches[0].closing);

  // Both fingers the same way: no pinch, but the distance is stored (130).
  a = touch(1, {90, 100}, {80, 100});
  b = touch(2, {210, 100}, {210, 100 + 3});
  scene->onTouchesMoved({&a, &b});
  EXPECT_EQ(scene->pinches.size(), 1u);

  // Closing in on y.
  a = touch(1, {80, 100}, {90, 110});
  b = touch(2, {210, 103}, {210, 93});
  scene->onTouchesMoved({&a, &b});
  // The fingers are now about 121.2 apart, against the 130 stored in the step before, so the delta
  // is negative. Had that step not stored its distance, the comparison would be with 120 and the
  // pinch would look like an opening one.
  ASSERT_EQ(scene->pinches.size(), 2u);
  EXPECT_TRUE(scene->pinches[1].closing);
  EXPECT_LT(scene->pinches[1].delta, 0.0f);

  // A single finger never pinches; the hooks still hear it.
  scene->events.clear();
  scene->onTouchesMoved({&a});
  EXPECT_EQ(scene->pinches.size(), 2u);
  EXPECT_EQ(scene->events.size(), 1u);
  // Empty touch lists must reach neither the hooks nor the pinch code, so the count stays at the
  // one event from the single finger.
  scene->onTouchesMoved({});
  scene->onTouchesEnded({});
  EXPECT_EQ(scene->events.size(), 1u);
}

}  // namespace
