/*
 * Checks how a level path is split into a resource root and a level name, and how a scene is made
 * from that split. The path cases compare plain strings, while the scene cases load fixtures or
 * files written to a scratch folder. The last case sends the same kinds of path through runGame,
 * where a level that can't be loaded becomes exit status 1.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "app/GameMain.h"
#include "app/LevelViewer.h"
#include "engine/FileUtils.h"
#include "levelkit/LevelKitTestSupport.h"

namespace {

using levelkit::test::level;
using levelkit::test::LevelKitTest;
using levelkit::test::node;

// The last Published folder in the path decides: /x/Published/y/Published/B.lhplist has the root
// /x/Published/y/. Without such a folder the root is the file's own folder. Dots are resolved
// first, and the root keeps its closing slash so that root plus name is the full path.
TEST(LevelViewer, TheResourceRootIsAboveTheNearestPublishedFolder) {
  struct Case {
    const char* path;
    const char* root;
    const char* name;
  };
  const Case cases[] = {
      {"/x/assets/Published/Map.lhplist", "/x/assets/", "Published/Map.lhplist"},
      {"/x/Published/screens/A.lhplist", "/x/", "Published/screens/A.lhplist"},
      {"/x/Published/y/Published/B.lhplist", "/x/Published/y/", "Published/B.lhplist"},
      {"/x/levels/C.lhplist", "/x/levels/", "C.lhplist"},
      {"/x/./levels/../Published/D.lhplist", "/x/", "Published/D.lhplist"},
      {"/Published/E.lhplist", "/", "Published/E.lhplist"},
  };
  for (const Case& c : cases) {
    const quizway::LevelLocation location = quizway::locateLevel(c.path);
    EXPECT_EQ(location.resourceRoot, c.root) << c.path;
    EXPECT_EQ(location.levelName, c.name) << c.path;
  }
  // A relative path is resolved against the working directory, so the expected root has to be
  // computed at run time.
  const quizway::LevelLocation relative = quizway::locateLevel("some/Published/F.lhplist");
  EXPECT_EQ(relative.resourceRoot, (std::filesystem::current_path() / "some").string() + "/");
  EXPECT_EQ(relative.levelName, "Published/F.lhplist");
}

class LevelViewerScene : public LevelKitTest {
 protected:
  void SetUp() override {
    LevelKitTest::SetUp();
    qw::FileUtils::getInstance()->setSearchPaths({});  // the viewer must find the level's root itself
  }
};

TEST_F(LevelViewerScene, OpensALevelWithTheAssetsBesideIt) {
  std::string error;
  qw::RefPtr<LHScene> scene = quizway::makeLevelViewerScene(
      std::string(QUIZWAY_TEST_FIXTURES) + "/levels/Published/Panels.lhplist", error);
  ASSERT_TRUE(scene) << error;
  EXPECT_TRUE(error.empty());
  EXPECT_EQ(scene->getName(), "Published/Panels.lhplist");
  EXPECT_NE(scene->getChildNodeWithName("star"), nullptr);  // from Published/Badge.lhasset.plist
}

TEST_F(LevelViewerScene, OpensALevelOutsideAnyPublishedFolder) {
  writePlist("loose/Loose.lhplist", level({node("LHUINode", "ui", {}, {node("LHNode", "here")})}));
  std::string error;
  qw::RefPtr<LHScene> scene =
      quizway::makeLevelViewerScene((scratch_ / "loose/Loose.lhplist").string(), error);
  ASSERT_TRUE(scene) << error;
  EXPECT_NE(scene->getChildNodeWithName("here"), nullptr);
}

TEST_F(LevelViewerScene, AFailedLoadAnswersNoneWithTheKitsMessage) {
  const std::string missing = (scratch_ / "Published/Missing.lhplist").string();
  std::string error;
  EXPECT_EQ(quizway::makeLevelViewerScene(missing, error), nullptr);
  // The error holds the full path as given, while the log line below names the level relative to
  // its root.
  EXPECT_NE(error.find(missing), std::string::npos);
  EXPECT_TRUE(loggedContaining("ERROR: Could not load level file Published/Missing.lhplist."));

  // This file exists but its tags are never closed, so the failure comes from parsing and not from
  // the lookup.
  writeText("Published/Broken.lhplist", "<plist><dict>");
  // Without this the message of the first failure would satisfy the check below.
  error.clear();
  EXPECT_EQ(quizway::makeLevelViewerScene((scratch_ / "Published/Broken.lhplist").string(), error), nullptr);
  EXPECT_FALSE(error.empty());
  EXPECT_TRUE(loggedContaining("does not appear to be valid"));
}

}  // namespace

namespace {

class LevelViewerCommandLine : public LevelKitTest {};

TEST_F(LevelViewerCommandLine, OpensTheLevelOrExitsNonZero) {
  const std::string fixture = std::string(QUIZWAY_TEST_FIXTURES) + "/levels/Published/Sprites.lhplist";
  EXPECT_EQ(quizway::runGame({"--headless", "--frames", "2", "--level", fixture}, QUIZWAY_ASSETS_DIR), 0);
  EXPECT_FALSE(loggedContaining("ERROR: Could not load level file"));

  const std::string missing = (scratch_ / "Published/Missing.lhplist").string();
  EXPECT_EQ(quizway::runGame({"--headless", "--frames", "2", "--level", missing}, QUIZWAY_ASSETS_DIR), 1);
  // The text is compared with its double space, where the location is empty; tidying it would
  // break the match.
  EXPECT_TRUE(logged(
      "\nERROR: Could not load level file Published/Missing.lhplist. The file located at  doesn't exist.\n"));
}

}  // namespace
