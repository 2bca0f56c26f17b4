/*
 * Checks how LHSprite is made from level dictionaries and by direct calls, how it finds its
 * picture and frame, and what is left after it turns into a button. The LHSpriteLevel cases look
 * nodes up by name in one fixture level, loaded afresh before each test. The LHSpriteSheets cases
 * write their own small levels, so they can take a sheet's list away between two sprites. Frames
 * sit in a shared cache while editor bodies are asked of the scene, so several tests disturb the
 * cache and then see what the next sprite or scene gets.
 */
#include <gtest/gtest.h>

#include <string>

#include "engine/SpriteFrameCache.h"
#include "engine/TextureCache.h"
#include "engine/ui/Button.h"
#include "levelkit/LHScene.h"
#include "levelkit/LHSprite.h"
#include "levelkit/LHUINode.h"
#include "levelkit/LevelKitTestSupport.h"

namespace {

using levelkit::test::FixtureLevelTest;
using levelkit::test::level;
using levelkit::test::LevelKitTest;
using levelkit::test::node;

// Folder and file are given without the device suffix. With the "iphone6" device of level() the
// sprite looks for Published/iphone6/SpriteSheet1.png.
qw::ValueMap sheetSprite(const std::string& name, const std::string& frame) {
  return node(
      "LHSprite", name,
      {{"imageFileName", "SpriteSheet1.png"}, {"relativeImagePath", "Published/"}, {"spriteName", frame}});
}

class LHSpriteLevel : public FixtureLevelTest {
 protected:
  // Only the file name is handed over here; the level loads in SetUp. A failed load there is
  // fatal, so test bodies may use scene and ui unchecked.
  LHSpriteLevel() : FixtureLevelTest("Published/Sprites.lhplist") {}
};

TEST_F(LHSpriteLevel, AFrameOfTheDeviceSheetWithTheCommonKeys) {
  // The cast gives null both for a missing name and for a node of another class, so one check
  // covers both.
  auto* play = dynamic_cast<LHSprite*>(ui->getChildNodeWithName("play"));
  ASSERT_NE(play, nullptr);
  EXPECT_TRUE(play->isSprite());
  EXPECT_EQ(play->getImageFilePath(), "Published/iphone6/SpriteSheet1.png");
  EXPECT_EQ(play->getSpriteFrameName(), "playBtn");
  qw::SpriteFrame* frame = qw::SpriteFrameCache::getInstance().getSpriteFrameByName("playBtn");
  ASSERT_NE(frame, nullptr);
  EXPECT_EQ(play->getSpriteFrame()->getRectInPixels(), frame->getRectInPixels());
  // The frame's size, not the file's "size" {500, 500}.
  EXPECT_EQ(play->getContentSize(), frame->getOriginalSize());
  EXPECT_FLOAT_EQ(play->getScaleX(), 2.0f);
  EXPECT_EQ(play->getLocalZOrder(), 3);
  EXPECT_EQ(play->getOpacity(), 100);
  // Half of 375 by 667, the design size that level() also uses.
  EXPECT_EQ(play->getPosition(), qw::Vec2(187.5f, 333.5f));
  EXPECT_EQ(play->getUuid(), "play");
  EXPECT_NE(play->getChildNodeWithName("playChild"), nullptr);
}

TEST_F(LHSpriteLevel, TheSheetsEditorBodiesAreKeptInTheScene) {
  const std::string path = "Published/iphone6/SpriteSheet1.png";
  EXPECT_TRUE(scene->hasEditorBodyInfoForImageFilePath(path));
  // The pointer is kept on purpose: the checks below compare addresses to tell a shared parse from
  // a new one.
  const qw::Value* body = scene->getEditorBodyInfoForSpriteName("playBtn", path);
  ASSERT_NE(body, nullptr);
  EXPECT_EQ(body->asValueMap().at("type").asInt(), 2);
  EXPECT_NE(scene->getEditorBodyInfoForSpriteName("closeBtn", path), nullptr);
  EXPECT_EQ(scene->getEditorBodyInfoForSpriteName("plain", path), nullptr);  // no "body": nothing stored

  // A second level with the sheet reads the same parse: the same body, not a copy.
  qw::RefPtr<LHScene> again = LHScene::createWithContentOfFile("Published/Sprites.lhplist");
  ASSERT_TRUE(again);
  EXPECT_EQ(again->getEditorBodyInfoForSpriteName("playBtn", path), body);
  // An emptied frame cache parses the list anew.
  qw::SpriteFrameCache::getInstance().removeSpriteFrames();
  qw::RefPtr<LHScene> fresh = LHScene::createWithContentOfFile("Published/Sprites.lhplist");
  ASSERT_TRUE(fresh);
  ASSERT_NE(fresh->getEditorBodyInfoForSpriteName("playBtn", path), nullptr);
  EXPECT_NE(fresh->getEditorBodyInfoForSpriteName("playBtn", path), body);
  // Reading through the old pointer needs the first parse to outlive the emptied cache. The
  // fixture still holds the first scene at this point.
  EXPECT_EQ(*fresh->getEditorBodyInfoForSpriteName("playBtn", path), *body);
}

TEST_F(LHSpriteLevel, AWholeImageSpriteHasNoFrameName) {
  auto* whole = dynamic_cast<LHSprite*>(ui->getChildNodeWithName("whole"));
  ASSERT_NE(whole, nullptr);
  EXPECT_EQ(whole->getSpriteFrameName(), "");
  EXPECT_EQ(whole->getImageFilePath(), "Published/iphone6/Whole.png");
  ASSERT_NE(whole->getTexture(), nullptr);
  // The picture is 24 pixels wide and the content size is in points, so a scale factor of 2 would
  // give 12.
  EXPECT_FLOAT_EQ(whole->getContentSize().width, 24.0f / qw::Director::getInstance().getContentScaleFactor());
}

TEST_F(LHSpriteLevel, SpritesWithoutTheirPictureAreNotMadeAndTheLevelGoesOn) {
  EXPECT_EQ(ui->getChildNodeWithName("missingFrame"), nullptr);
  EXPECT_EQ(ui->getChildNodeWithName("lostChild"), nullptr);
  EXPECT_EQ(ui->getChildNodeWithName("missingImage"), nullptr);
  // Shows that the nulls above do not come from a level that stayed empty.
  EXPECT_NE(ui->getChildNodeWithName("after"), nullptr);
  EXPECT_TRUE(
      loggedContaining("no frame noSuchFrame in the sprite sheet of Published/iphone6/SpriteSheet1.png"));
}

TEST_F(LHSpriteLevel, ConvertToButtonTakesFramePositionAnchorScaleAndZOrderOnly) {
  auto* play = dynamic_cast<LHSprite*>(ui->getChildNodeWithName("play"));
  ASSERT_NE(play, nullptr);
  // Moved away from its loaded place, so the button has to take the sprite's present position and
  // not the one in the level file.
  play->setPosition(100.0f, 200.0f);
  // A tag other than the default, or the kInvalidTag check below would prove nothing.
  play->setTag(7);
  // A weak pointer does not keep the sprite alive, so it can show at the end that nothing else
  // does either.
  qw::WeakPtr<LHSprite> weakSprite = play;
  const std::size_t childrenBefore = ui->getChildrenCount();

  // The sprite leaves the tree in this call. From here on use the button and weakSprite, not play.
  qw::ui::Button* button = play->convertToButton();
  ASSERT_NE(button, nullptr);
  EXPECT_EQ(button->getParent(), ui);
  EXPECT_EQ(ui->getChildrenCount(), childrenBefore);  // one in, one out
  EXPECT_EQ(button->getPosition(), qw::Vec2(100.0f, 200.0f));
  EXPECT_EQ(button->getAnchorPoint(), qw::Vec2(0.5f, 0.5f));
  EXPECT_FLOAT_EQ(button->getScaleX(), 2.0f);
  EXPECT_FLOAT_EQ(button->getScaleY(), 1.0f);
  EXPECT_EQ(button->getLocalZOrder(), 3);
  EXPECT_TRUE(button->hasNormalImage());
  EXPECT_FALSE(button->hasPressedImage());
  EXPECT_EQ(button->getContentSize(),
            qw::SpriteFrameCache::getInstance().getSpriteFrameByName("playBtn")->getOriginalSize());
  // Nothing else passes over.
  EXPECT_EQ(button->getName(), "");
  EXPECT_FLOAT_EQ(button->getRotation(), 0.0f);
  EXPECT_EQ(button->getOpacity(), 255);
  EXPECT_EQ(button->getTag(), qw::Node::kInvalidTag);
  EXPECT_EQ(ui->getChildNodeWithName("play"), nullptr);
  EXPECT_EQ(ui->getChildNodeWithName("playChild"), nullptr);
  // The autorelease pool may still hold the sprite, so it is emptied before asking whether the
  // sprite is gone. The button survives because its parent holds it.
  qw::AutoreleasePool::getInstance().clear();
  EXPECT_FALSE(weakSprite);
}

TEST_F(LHSpriteLevel, AWholeImageSpriteBecomesAButtonWithoutImage) {
  auto* whole = dynamic_cast<LHSprite*>(ui->getChildNodeWithName("whole"));
  ASSERT_NE(whole, nullptr);
  // The conversion still succeeds without a frame: the button exists and merely has no normal
  // image.
  qw::ui::Button* button = whole->convertToButton();
  ASSERT_NE(button, nullptr);
  EXPECT_FALSE(button->hasNormalImage());
}

TEST_F(LHSpriteLevel, ALooseSpriteCannotBeConverted) {
  // A null parent is accepted and gives a sprite outside any tree. The conversion puts the button
  // in the sprite's parent, so here it answers null.
  LHSprite* loose = LHSprite::createWithSpriteName("closeBtn", "SpriteSheet1.png", "Published/", nullptr);
  ASSERT_NE(loose, nullptr);
  EXPECT_EQ(loose->convertToButton(), nullptr);
}

TEST_F(LHSpriteLevel, MadeFromFilesAndFramesByTheGame) {
  LHSprite* whole = LHSprite::createWithFile("Whole.png", "Published/", ui);
  ASSERT_NE(whole, nullptr);
  EXPECT_EQ(whole->getParent(), ui);
  EXPECT_EQ(whole->getImageFilePath(), "Published/iphone6/Whole.png");
  EXPECT_EQ(LHSprite::createWithFile("Nope.png", "Published/", ui), nullptr);

  LHSprite* close = LHSprite::createWithSpriteName("closeBtn", "SpriteSheet1.png", "Published/", ui);
  ASSERT_NE(close, nullptr);
  // The node takes its name from the frame, so getChildNodeWithName can find it by that.
  EXPECT_EQ(close->getName(), "closeBtn");
  EXPECT_EQ(close->getSpriteFrameName(), "closeBtn");
  EXPECT_EQ(close->getParent(), ui);
  EXPECT_EQ(LHSprite::createWithSpriteName("notCached", "SpriteSheet1.png", "Published/", ui), nullptr);
}

// Loads no level beforehand, so each test can lay out its files and search paths first.
class LHSpriteSheets : public LevelKitTest {};

TEST_F(LHSpriteSheets, ASheetIsReadOncePerImagePathAndScene) {
  // The sheet lives in the scratch root alone so the test can take it away.
  qw::FileUtils::getInstance()->setSearchPaths({scratch_.string()});
  copyFixtureToScratch("Published/iphone6/SpriteSheet1.png");
  copyFixtureToScratch("Published/iphone6/SpriteSheet1.plist");
  writePlist("Published/Sheets.lhplist",
             level({node("LHUINode", "ui", {}, {sheetSprite("first", "playBtn")})}));
  qw::RefPtr<LHScene> scene = LHScene::createWithContentOfFile("Published/Sheets.lhplist");
  ASSERT_TRUE(scene);
  // Fatal, because the steps below count on this sprite having had the sheet read.
  ASSERT_NE(scene->getChildNodeWithName("first"), nullptr);

  // The helper also purges the remembered file look-ups; otherwise the removed list might still
  // seem to be there.
  removeScratchFile("Published/iphone6/SpriteSheet1.plist");
  // Frames cached and bodies known: the second sprite needs no file.
  EXPECT_NE(LHSprite::nodeWithDictionary(sheetSprite("second", "closeBtn"), scene->getUINode()), nullptr);
  // A frame gone from the cache sends the sprite back to the (now missing) list.
  qw::SpriteFrameCache::getInstance().removeSpriteFrameByName("closeBtn");
  // Makes sure the message checked below comes from the third sprite.
  clearLog();
  EXPECT_EQ(LHSprite::nodeWithDictionary(sheetSprite("third", "closeBtn"), scene->getUINode()), nullptr);
  EXPECT_TRUE(loggedContaining("the sprite sheet Published/iphone6/SpriteSheet1.plist could not be read"));
}

TEST_F(LHSpriteSheets, ASheetTheGameAddedByItsRelativeListKeepsItsFrames) {
  qw::FileUtils::getInstance()->setSearchPaths({scratch_.string()});
  copyFixtureToScratch("Published/iphone6/SpriteSheet1.png");
  copyFixtureToScratch("Published/iphone6/SpriteSheet1.plist");
  qw::SpriteFrameCache& frames = qw::SpriteFrameCache::getInstance();
  // Done before any level exists, so the scene meets a sheet whose frames are already cached.
  ASSERT_TRUE(frames.addSpriteFramesWithFile("Published/iphone6/SpriteSheet1.plist"));
  const qw::SpriteFrame* before = frames.getSpriteFrameByName("playBtn");
  ASSERT_NE(before, nullptr);
  writePlist("Published/Sheets.lhplist",
             level({node("LHUINode", "ui", {}, {sheetSprite("first", "playBtn")})}));
  qw::RefPtr<LHScene> scene = LHScene::createWithContentOfFile("Published/Sheets.lhplist");
  ASSERT_TRUE(scene);
  ASSERT_NE(scene->getChildNodeWithName("first"), nullptr);
  // The same frame objects: the sheet's frames were not made a second time.
  EXPECT_EQ(frames.getSpriteFrameByName("playBtn"), before);
  // The sheet counts as read for this scene although its frames came from the earlier call.
  EXPECT_TRUE(scene->hasReadSpriteSheet("Published/iphone6/SpriteSheet1.png"));
  // A frame lost from the cache is still made again from the list.
  frames.removeSpriteFrameByName("closeBtn");
  // Unlike in the test above, the list is still on disk, so the lost frame can be restored and the
  // sprite is made.
  EXPECT_NE(LHSprite::nodeWithDictionary(sheetSprite("second", "closeBtn"), scene->getUINode()), nullptr);
  EXPECT_NE(frames.getSpriteFrameByName("closeBtn"), nullptr);
}

TEST_F(LHSpriteSheets, ASheetWithoutAListOrAnImageAddsNothing) {
  copyFixtureToScratch("Published/iphone6/SpriteSheet1.png");
  writeText("Published/iphone6/Orphan.png", "not a picture");
  std::filesystem::copy_file(scratch_ / "Published/iphone6/SpriteSheet1.png",
                             scratch_ / "Published/iphone6/NoList.png");
  // The plain copy above bypasses the helpers that purge after writing, so it is done by hand.
  qw::FileUtils::getInstance()->purgeCachedEntries();
  // A level without children gives a scene that has asked for no sheet, so the zero frame count
  // below speaks for the three calls alone.
  writePlist("Published/Empty.lhplist", level());
  qw::RefPtr<LHScene> scene = LHScene::createWithContentOfFile("Published/Empty.lhplist");
  ASSERT_TRUE(scene);
  // Three ways to fail: a good picture without a list, a file that is no picture, and no file at
  // all. The fixture folder is still searched here, so it must not hold lists or pictures of these
  // names.
  EXPECT_FALSE(LHSprite::cacheSpriteFramesInfo("Published/iphone6/NoList.png", scene));
  EXPECT_FALSE(LHSprite::cacheSpriteFramesInfo("Published/iphone6/Orphan.png", scene));
  EXPECT_FALSE(LHSprite::cacheSpriteFramesInfo("Published/iphone6/Absent.png", scene));
  EXPECT_EQ(qw::SpriteFrameCache::getInstance().size(), 0u);
  EXPECT_FALSE(scene->hasEditorBodyInfoForImageFilePath("Published/iphone6/NoList.png"));
}

}  // namespace
