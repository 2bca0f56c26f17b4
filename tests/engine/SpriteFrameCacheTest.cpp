// Reading sprite sheets: the standard property-list formats, rotated and
// trimmed frames, extra keys, and bad sheets.

#include <gtest/gtest.h>

#include "engine/Image.h"
#include "engine/RenderTestSupport.h"
#include "engine/SpriteFrameCache.h"
#include "engine/Texture.h"

namespace qw::test {
namespace {

// Feeds property-list sheets to the shared frame cache, from fixture files or from text with a
// ready-made texture, then looks frames up by name and checks their geometry and leftover keys.
// The cache and the texture cache outlive each test, so the fixture empties both afterwards. The
// bad-sheet test relies on this: it expects a size of exactly zero, which frames left by an
// earlier test would spoil.
class SpriteFrameCacheTest : public ::testing::Test {
 protected:
  void SetUp() override { FileUtils::getInstance()->addSearchPath(QUIZWAY_TEST_FIXTURES); }
  void TearDown() override {
    SpriteFrameCache::getInstance().removeSpriteFrames();
    TextureCache::getInstance().removeAllTextures();
  }
  SpriteFrameCache& cache = SpriteFrameCache::getInstance();
};

TEST_F(SpriteFrameCacheTest, FormatTwoFramesKeepRotationTrimAndExtraKeys) {
  ASSERT_TRUE(cache.addSpriteFramesWithFile("images/sheet.plist"));
  EXPECT_TRUE(cache.isSpriteFramesWithFileLoaded("images/sheet.plist"));
  SpriteFrame* arrow = cache.getSpriteFrameByName("arrow");
  ASSERT_NE(arrow, nullptr);
  EXPECT_TRUE(arrow->isRotated());
  // The rectangle keeps the upright 24 x 16 size although the picture is stored turned; rotation
  // is reported only by the flag.
  EXPECT_EQ(arrow->getRectInPixels(), (Rect{0, 0, 24, 16}));
  EXPECT_EQ(arrow->getTexture()->getPixelsWide(), 48);

  SpriteFrame* trimmed = cache.getSpriteFrameByName("trimmed");
  ASSERT_NE(trimmed, nullptr);
  EXPECT_FALSE(trimmed->isRotated());
  // The offset runs from the centre of the untrimmed picture to the centre of the visible part, y
  // upwards. The 16 x 12 part starts 4 from the left and 6 from the top of 32 x 32, so its centre
  // is (12, 12) from the top-left against (16, 16): 4 left and 4 up.
  EXPECT_EQ(trimmed->getOffsetInPixels(), (Vec2{-4, 4}));
  EXPECT_EQ(trimmed->getOriginalSizeInPixels(), (Size{32, 32}));
  // "body" is not a standard key: it stays with the frame, the standard ones do not.
  EXPECT_EQ(trimmed->getUserInfo()["body"].asValueMap()["shape"].asInt(), 0);
  EXPECT_TRUE(trimmed->getUserInfo().contains("body"));
  EXPECT_FALSE(trimmed->getUserInfo().contains("frame"));
  EXPECT_TRUE(cache.getSpriteFrameByName("tile")->getUserInfo().empty());
}

TEST_F(SpriteFrameCacheTest, FormatThreeReadsItsOwnKeysAndAliases) {
  ASSERT_TRUE(cache.addSpriteFramesWithFile("images/sheet3.plist"));
  SpriteFrame* arrow = cache.getSpriteFrameByName("arrow3");
  ASSERT_NE(arrow, nullptr);
  EXPECT_TRUE(arrow->isRotated());
  // Pointer equality: an alias must lead to the same frame object, not to an equal copy.
  EXPECT_EQ(cache.getSpriteFrameByName("arrow3-alias"), arrow);
  SpriteFrame* trimmed = cache.getSpriteFrameByName("trimmed3");
  EXPECT_EQ(trimmed->getRectInPixels(), (Rect{24, 0, 16, 12}));
  EXPECT_EQ(trimmed->getOffsetInPixels(), (Vec2{-4, 4}));
  EXPECT_EQ(trimmed->getOriginalSizeInPixels(), (Size{32, 32}));
  EXPECT_EQ(trimmed->getUserInfo()["anchor"].asString(), "{0.5,0.5}");
}

TEST_F(SpriteFrameCacheTest, TextContentAndFormatZero) {
  Texture* texture = Texture::createWithImage(Image(64, 64, {255, 0, 0, 255}), "red");
  // Format 0 spells each number out under its own key instead of packing them into brace strings.
  // The negative original width is deliberate: -12 must come out as 12, while the negative y
  // offset keeps its sign.
  const std::string content = R"(<?xml version="1.0" encoding="UTF-8"?>
<plist version="1.0"><dict>
  <key>frames</key><dict>
    <key>old</key><dict>
      <key>x</key><integer>8</integer><key>y</key><integer>4</integer>
      <key>width</key><integer>10</integer><key>height</key><integer>6</integer>
      <key>offsetX</key><real>1</real><key>offsetY</key><real>-2</real>
      <key>originalWidth</key><integer>-12</integer><key>originalHeight</key><integer>10</integer>
    </dict>
  </dict>
  <key>metadata</key><dict><key>format</key><integer>0</integer></dict>
</dict></plist>)";
  ASSERT_TRUE(cache.addSpriteFramesWithFileContent(content, texture));
  SpriteFrame* frame = cache.getSpriteFrameByName("old");
  ASSERT_NE(frame, nullptr);
  EXPECT_EQ(frame->getRectInPixels(), (Rect{8, 4, 10, 6}));
  EXPECT_EQ(frame->getOffsetInPixels(), (Vec2{1, -2}));
  EXPECT_EQ(frame->getOriginalSizeInPixels(), (Size{12, 10}));
}

TEST_F(SpriteFrameCacheTest, BadSheetsAddNothing) {
  Texture* texture = Texture::createWithImage(Image(8, 8), "blank");
  // The last two sheets each have one defect: format 7 comes with a valid 1 x 1 rectangle, and the
  // zero-width rectangle with the valid format 2.
  struct Case {
    const char* name;
    std::string content;
  } cases[] = {
      {"not a property list", "garbage"},
      {"no frames", "<plist><dict><key>metadata</key><dict/></dict></plist>"},
      {"unknown format",
       "<plist><dict><key>frames</key><dict><key>a</key><dict><key>frame</key><string>{{0,0},{1,1}}</string>"
       "</dict></dict><key>metadata</key><dict><key>format</key><integer>7</integer></dict></dict></plist>"},
      {"empty rectangle",
       "<plist><dict><key>frames</key><dict><key>a</key><dict><key>frame</key><string>{{0,0},{0,5}}</string>"
       "</dict></dict><key>metadata</key><dict><key>format</key><integer>2</integer></dict></dict></plist>"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_FALSE(cache.addSpriteFramesWithFileContent(c.content, texture));
    // Checked after every sheet, so a rejected one can't leave frames behind for the next case.
    EXPECT_EQ(cache.size(), 0u);
  }
  EXPECT_FALSE(cache.addSpriteFramesWithFile("images/missing.plist"));
  EXPECT_FALSE(cache.isSpriteFramesWithFileLoaded("images/missing.plist"));
}

}  // namespace
}  // namespace qw::test
