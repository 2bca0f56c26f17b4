// The file viewer: what it shows for each kind of file, what it prints, and
// how it says no.

#include <gtest/gtest.h>

#include <fstream>
#include <string>

#include "app/FileViewer.h"
#include "engine/Sprite.h"
#include "engine/SpriteFrameCache.h"
#include "engine/TextureCache.h"
#include "skeleton/SkeletonAnimation.h"
#include "support/EngineTestSupport.h"
#include "support/LogCapture.h"
#include "support/TempFolder.h"

namespace {

std::string fixture(const std::string& name) { return std::string(QUIZWAY_TEST_FIXTURES) + "/" + name; }

// Sets the file and leaves the other fields at their defaults. The skeleton tests fill the request
// in braces instead, because they also name an atlas and, as the fourth field, an animation.
quizway::ViewRequest only(const std::string& file) {
  quizway::ViewRequest request;
  request.file = file;
  return request;
}

// The frame and texture caches are shared by the whole process, so each test empties them;
// otherwise a sheet loaded by one test would still be there for the next.
class FileViewer : public qw::test::SceneTest {
 protected:
  void TearDown() override {
    qw::SpriteFrameCache::getInstance().removeSpriteFrames();
    qw::TextureCache::getInstance().removeAllTextures();
    SceneTest::TearDown();
  }
};

// Keys come out in sorted order, not in the order given: "empty" precedes "list" and "count"
// precedes "name". Empty maps and lists stay on one line as {} and [], while filled ones put each
// entry on its own line, two spaces deeper. Quotes and line breaks inside a string are escaped.
TEST(FileViewerJson, PropertyListValuesBecomeJson) {
  qw::ValueMap inner{{"name", qw::Value("a \"quoted\"\nline")}, {"count", qw::Value(3)}};
  qw::ValueVector list{qw::Value(true), qw::Value(1.5), qw::Value(inner), qw::Value(qw::ValueVector{})};
  const qw::Value root(qw::ValueMap{{"list", qw::Value(list)}, {"empty", qw::Value(qw::ValueMap{})}});
  EXPECT_EQ(quizway::valueToJson(root),
            "{\n"
            "  \"empty\": {},\n"
            "  \"list\": [\n"
            "    true,\n"
            "    1.5,\n"
            "    {\n"
            "      \"count\": 3,\n"
            "      \"name\": \"a \\\"quoted\\\"\\nline\"\n"
            "    },\n"
            "    []\n"
            "  ]\n"
            "}");
}

TEST_F(FileViewer, ASheetShowsEveryFrameLabelled) {
  const quizway::ViewResult view = quizway::openFileViewer(only(fixture("images/sheet.plist")));
  ASSERT_TRUE(view.scene) << view.error;
  int sprites = 0;
  // The cast gives null for a child that is not a sprite and the comparison then adds 0, so the
  // total counts sprites alone among the scene's children.
  for (qw::Node* child : view.scene->getChildren()) sprites += dynamic_cast<qw::Sprite*>(child) != nullptr;
  EXPECT_EQ(sprites, 3);
  // No value means the viewer has a picture to open. The property list test below gets a number
  // instead: 0 after printing, 1 when the file is refused.
  EXPECT_EQ(quizway::printIfNothingToShow(only(fixture("images/sheet.plist"))),
            std::nullopt);  // a sheet is shown
}

TEST_F(FileViewer, ASkeletonPlaysTheAnimationAskedFor) {
  const quizway::ViewResult view =
      quizway::openFileViewer({fixture("skeleton/limbs.json"), fixture("skeleton/basic.atlas"), "", "reach"});
  ASSERT_TRUE(view.scene) << view.error;
  qw::skel::SkeletonAnimation* node = nullptr;
  // Finds the skeleton by type, as its place among the children is not fixed here; the pointer
  // stays null if there is none, which the next check catches.
  for (qw::Node* child : view.scene->getChildren())
    if (auto* skeleton = dynamic_cast<qw::skel::SkeletonAnimation*>(child)) node = skeleton;
  ASSERT_TRUE(node);
  ASSERT_TRUE(node->getCurrent(0));
  EXPECT_EQ(node->getCurrent(0)->animation->name, "reach");

  // The same skeleton and atlas as above, which are known to load, so the refusal must come from
  // looking up the animation.
  const quizway::ViewResult wrong = quizway::openFileViewer(
      {fixture("skeleton/limbs.json"), fixture("skeleton/basic.atlas"), "", "moonwalk"});
  EXPECT_FALSE(wrong.scene);
  EXPECT_EQ(wrong.error, "the skeleton has no animation moonwalk");
}

TEST_F(FileViewer, OtherPropertyListsArePrintedAndBadFilesRefused) {
  qw::test::TempFolder folder;
  const std::string plain = folder.string() + "/plain.plist";
  std::ofstream(plain) << "<plist version=\"1.0\"><dict><key>a</key><integer>7</integer></dict></plist>";
  // Capturing has to begin before the call that prints, and reading the captured text ends it, so
  // the later calls print normally.
  testing::internal::CaptureStdout();
  EXPECT_EQ(quizway::printIfNothingToShow(only(plain)), 0);
  EXPECT_EQ(testing::internal::GetCapturedStdout(), "{\n  \"a\": 7\n}\n");

  // The dict and plist elements are left open, so the text breaks off in the middle of the
  // document.
  const std::string broken = folder.string() + "/broken.plist";
  std::ofstream(broken) << "<plist><dict><key>a</key>";
  qw::test::LogCapture log;
  EXPECT_EQ(quizway::printIfNothingToShow(only(broken)), 1);
  EXPECT_EQ(quizway::printIfNothingToShow(only(folder.string() + "/absent.plist")), 1);
  const std::string binary = folder.string() + "/hero.skel";
  // The length is spelled out because the bytes include a zero, at which a plain C string would
  // stop. Nine bytes are written in the literal and the tenth is its own terminator. Binary mode
  // keeps the bytes unchanged on every platform.
  std::ofstream(binary, std::ios::binary) << std::string("\x93\x1f\x07hash\x00\x05", 10);
  const quizway::ViewResult skel = quizway::openFileViewer({binary, fixture("skeleton/basic.atlas"), "", ""});
  EXPECT_FALSE(skel.scene);
  EXPECT_TRUE(log.contains("binary skeleton files are not read"));
}

}  // namespace
