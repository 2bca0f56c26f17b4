// Image tests of sprites: frames stored rotated and trimmed in a sheet, the
// quad paths of the software back-end (plain copy, turned copy, triangles for
// skew), colour and opacity.

#include <gtest/gtest.h>

#include <cmath>

#include "engine/LayerColor.h"
#include "engine/RenderTestSupport.h"
#include "engine/Sprite.h"
#include "support/Backends.h"
#include "support/LogCapture.h"
#include "support/ScopedEnvironment.h"

namespace qw::test {
namespace {

constexpr Color4B kRed{220, 30, 30, 255};
constexpr Color4B kBlue{30, 60, 220, 255};
constexpr Color4B kGreen{30, 200, 60, 255};
constexpr Color4B kYellow{250, 220, 20, 255};
constexpr Color4B kWhite{255, 255, 255, 255};
constexpr Color4B kClear{40, 40, 40, 255};

class SpriteRenderTest : public RenderTest {
 protected:
  void SetUp() override {
    RenderTest::SetUp();
    ASSERT_TRUE(SpriteFrameCache::getInstance().addSpriteFramesWithFile("images/sheet.plist"));
    ASSERT_TRUE(SpriteFrameCache::getInstance().addSpriteFramesWithFile("images/sheet3.plist"));
  }

  Sprite* place(const std::string& frameName, Vec2 position, float scale = 1.0f) {
    Sprite* sprite = Sprite::createWithSpriteFrameName(frameName);
    EXPECT_NE(sprite, nullptr) << frameName;
    if (!sprite) return nullptr;
    sprite->setPosition(position);
    sprite->setScale(scale);
    scene_->addChild(sprite);
    return sprite;
  }
};

// The arrow is 24 x 16 (left red, right blue, a green band on top), stored
// turned in the sheet. Drawn at scale 2 and centred at (80, 80) it covers
// x 56..104, y 64..96. Each case turns or mirrors it and says where each
// colour must land.
struct ArrowCase {
  const char* name;
  const char* frame;
  float rotation;
  bool flipX;
  Vec2 red;    // a design point that must be red
  Vec2 blue;   // ... blue
  Vec2 green;  // ... green
};

class RotatedFrame : public SpriteRenderTest, public ::testing::WithParamInterface<ArrowCase> {};

TEST_P(RotatedFrame, LandsUprightWhateverTheStorage) {
  const ArrowCase& c = GetParam();
  Sprite* arrow = place(c.frame, {80, 80}, 2.0f);
  ASSERT_NE(arrow, nullptr);
  EXPECT_EQ(arrow->getContentSize(), (Size{24, 16}));
  EXPECT_TRUE(arrow->isTextureRectRotated());
  arrow->setRotation(c.rotation);
  arrow->setFlippedX(c.flipX);
  Image image = frame();
  EXPECT_TRUE(colorNear(at(image, c.red.x, c.red.y), kRed)) << "red";
  EXPECT_TRUE(colorNear(at(image, c.blue.x, c.blue.y), kBlue)) << "blue";
  EXPECT_TRUE(colorNear(at(image, c.green.x, c.green.y), kGreen)) << "green";
  EXPECT_TRUE(colorNear(at(image, 10, 10), kClear)) << "outside";
}

INSTANTIATE_TEST_SUITE_P(
    Sheets, RotatedFrame,
    ::testing::Values(ArrowCase{"Format2", "arrow", 0.0f, false, {62, 70}, {98, 70}, {80, 93}},
                      ArrowCase{"Format3", "arrow3", 0.0f, false, {62, 70}, {98, 70}, {80, 93}},
                      ArrowCase{"Alias", "arrow3-alias", 0.0f, false, {62, 70}, {98, 70}, {80, 93}},
                      // Clockwise quarter turn: the top band faces right, the red half goes up.
                      ArrowCase{"Turned90", "arrow", 90.0f, false, {72, 98}, {72, 62}, {93, 80}},
                      ArrowCase{"Turned180", "arrow", 180.0f, false, {98, 90}, {62, 90}, {80, 67}},
                      ArrowCase{"Mirrored", "arrow", 0.0f, true, {98, 70}, {62, 70}, {80, 93}}),
    [](const auto& testCase) { return std::string(testCase.param.name); });

TEST_F(SpriteRenderTest, TrimmedFrameSitsWhereItsOffsetSays) {
  // A 32 x 32 picture whose visible 16 x 12 part starts 4 from its left and 6
  // from its top; anchored at its bottom-left corner at (40, 40).
  for (const char* name : {"trimmed", "trimmed3"}) {
    SCOPED_TRACE(name);
    scene_->removeAllChildren();
    Sprite* sprite = place(name, {40, 40});
    ASSERT_NE(sprite, nullptr);
    sprite->setAnchorPoint({0, 0});
    EXPECT_EQ(sprite->getContentSize(), (Size{32, 32}));
    EXPECT_EQ(sprite->getQuadRect(), (Rect{4, 14, 16, 12}));
    Image image = frame();
    EXPECT_TRUE(colorNear(at(image, 40 + 12, 40 + 20), kYellow));  // inside the visible part
    EXPECT_TRUE(colorNear(at(image, 40 + 5, 40 + 24), kWhite));    // its top-left white square
    EXPECT_TRUE(colorNear(at(image, 40 + 2, 40 + 20), kClear));    // trimmed away on the left
    EXPECT_TRUE(colorNear(at(image, 40 + 12, 40 + 28), kClear));   // and above
  }
}

TEST_F(SpriteRenderTest, MirroringATrimmedFrameMirrorsItsOffset) {
  Sprite* sprite = place("trimmed", {40, 40});
  sprite->setFlippedX(true);
  EXPECT_EQ(sprite->getQuadRect(), (Rect{12, 14, 16, 12}));
  sprite->setFlippedY(true);
  EXPECT_EQ(sprite->getQuadRect(), (Rect{12, 6, 16, 12}));
}

TEST_F(SpriteRenderTest, OpacityAndColourTintTheTexture) {
  Sprite* sprite = place("trimmed", {80, 80}, 2.0f);
  sprite->setColor({255, 0, 0});
  sprite->setOpacity(128);
  Image image = frame();
  // Yellow (250, 220, 20) times red, half over the grey clear colour.
  EXPECT_TRUE(colorNear(at(image, 82, 78), Color4B{145, 20, 20, 255}, 8));
}

TEST_F(SpriteRenderTest, SkewedSpriteIsDrawnAsTrianglesAndShearsItsRows) {
  Sprite* sprite = place("trimmed", {80, 80}, 3.0f);
  sprite->setSkewX(30.0f);
  Image image = frame();
  auto leftmostYellow = [&](float y) {
    for (int x = 0; x < kWidth; ++x) {
      if (colorNear(at(image, static_cast<float>(x), y), kYellow, 30)) return x;
    }
    return -1;
  };
  // Skew x moves each row right by tan(30°) times its height above the anchor.
  // Rows 76 and 96 lie below the white corner square.
  int low = leftmostYellow(76);
  int high = leftmostYellow(96);
  ASSERT_GE(low, 0);
  ASSERT_GE(high, 0);
  EXPECT_NEAR(high - low, std::tan(degreesToRadians(30.0f)) * 20.0f, 2.0f);
  EXPECT_NEAR(low, 80 - 36 - std::tan(degreesToRadians(30.0f)) * 4.0f, 1.5f);
}

TEST_F(SpriteRenderTest, RotationSkewAndOpacityMatchTheReference) {
  scene_->addChild(LayerColor::create({20, 60, 90, 255}, 160, 80));
  Sprite* turned = place("arrow", {50, 110}, 2.0f);
  turned->setRotation(30.0f);
  Sprite* skewed = place("arrow", {110, 110}, 2.0f);
  skewed->setSkewX(20.0f);
  skewed->setSkewY(10.0f);
  Sprite* faded = place("trimmed", {50, 40}, 2.0f);
  faded->setOpacity(120);
  Sprite* tinted = place("arrow3", {115, 40}, 1.5f);
  tinted->setColor({255, 200, 120});
  tinted->setRotation(-45.0f);
  tinted->setFlippedY(true);
  expectMatchesReference(frame(), "sprites");
}

TEST_F(SpriteRenderTest, WholeImageSpriteTakesTheTextureSize) {
  Sprite* sheet = Sprite::create("images/sheet.png");
  ASSERT_NE(sheet, nullptr);
  EXPECT_EQ(sheet->getContentSize(), (Size{48, 48}));
  EXPECT_EQ(Sprite::create("images/missing.png"), nullptr);
  EXPECT_EQ(Sprite::createWithSpriteFrameName("no such frame"), nullptr);
}

TEST_F(SpriteRenderTest, ContentScaleFactorTurnsPixelsIntoPoints) {
  Director::getInstance().setContentScaleFactor(2.0f);
  Sprite* arrow = Sprite::createWithSpriteFrameName("arrow");
  ASSERT_NE(arrow, nullptr);
  EXPECT_EQ(arrow->getContentSize(), (Size{12, 8}));
  Sprite* trimmed = Sprite::createWithSpriteFrameName("trimmed");
  EXPECT_EQ(trimmed->getQuadRect(), (Rect{2, 7, 8, 6}));
  Director::getInstance().setContentScaleFactor(1.0f);
}

}  // namespace
}  // namespace qw::test

namespace qw::test {
namespace {

// A picture whose every pixel names its own column and row, stored in a
// sheet upright or a quarter turn round (the picture's left column as the
// stored top row), then drawn at whole, half and quarter point positions:
// each drawn pixel must be the picture's pixel at the same place, with
// neither a row nor a column lost or doubled.
constexpr int kCodedWidthForPolygon = 37, kCodedHeightForPolygon = 22;

Color4B codedColor(int px, int py) {
  return {static_cast<uint8_t>(px * 2), static_cast<uint8_t>(py * 2), 77, 255};
}

Texture* codedSheet(bool rotated, int kCodedWidth, int kCodedHeight) {
  Image sheet(128, 128, {0, 0, 0, 0});
  for (int py = 0; py < kCodedHeight; ++py)
    for (int px = 0; px < kCodedWidth; ++px) {
      if (rotated)
        sheet.setPixel(3 + (kCodedHeight - 1 - py), 5 + px, codedColor(px, py));
      else
        sheet.setPixel(3 + px, 5 + py, codedColor(px, py));
    }
  Texture* texture = Texture::createWithImage(sheet, rotated ? "coded-rotated" : "coded");
  texture->setFilter(Texture::Filter::Nearest);
  return texture;
}

struct CodedCase {
  const char* name;
  bool rotated;
  Vec2 position;  // of the bottom-left corner, in points
  bool gl;
  int width = 37, height = 22;
  Vec2 anchor = {0, 0};
  Vec2 offset = {0, 0};  // trimmed frames: the picture's offset in its untrimmed size
  Size untrimmed = {0, 0};
};

void PrintTo(const CodedCase& c, std::ostream* out) { *out << c.name; }

class CodedFrame : public ::testing::TestWithParam<CodedCase> {
 protected:
  void TearDown() override {
    Director::getInstance().reset();
    Director::getInstance().setRenderer(nullptr);
    TextureCache::getInstance().removeAllTextures();
  }
};

TEST_P(CodedFrame, DrawsEverySourcePixelOnceInPlace) {
  const CodedCase& c = GetParam();
  const int kCodedWidth = c.width, kCodedHeight = c.height;
  Director& director = Director::getInstance();
  director.reset();
  director.setContentScaleFactor(1.0f);
  director.setDesignResolutionSize(200, 160);
#if defined(__SANITIZE_ADDRESS__)
  if (c.gl) GTEST_SKIP() << "Mesa's off-screen OpenGL leaks inside Mesa, which the leak checker reports";
#endif
  ScopedEnvironment driver("SDL_VIDEODRIVER", test::videoDriverFor(c.gl));
  std::unique_ptr<SdlRenderer> renderer = test::makeRenderer(c.gl, 200, 160);
  if (!renderer) GTEST_SKIP() << "no such back-end here";
  SdlRenderer* output = renderer.get();
  director.setRenderer(std::move(renderer));
  director.setClearColor({0, 0, 0, 255});
  RefPtr<Scene> scene = Scene::create();
  director.runWithScene(scene.get());

  Texture* sheet = codedSheet(c.rotated, kCodedWidth, kCodedHeight);
  SpriteFrame* frame = SpriteFrame::create(
      sheet, Rect{3, 5, static_cast<float>(kCodedWidth), static_cast<float>(kCodedHeight)}, c.rotated, {0, 0},
      {static_cast<float>(kCodedWidth), static_cast<float>(kCodedHeight)});
  Sprite* sprite = Sprite::createWithSpriteFrame(frame);
  ASSERT_TRUE(sprite);
  sprite->setAnchorPoint(c.anchor);
  sprite->setPosition(c.position);
  scene->addChild(sprite);
  director.mainLoop();
  Image image = output->readPixels();

  int minX = 200, minY = 160, maxX = -1, maxY = -1;
  for (int y = 0; y < 160; ++y)
    for (int x = 0; x < 200; ++x)
      if (image.getPixel(x, y).b > 40) {
        minX = std::min(minX, x);
        maxX = std::max(maxX, x);
        minY = std::min(minY, y);
        maxY = std::max(maxY, y);
      }
  ASSERT_EQ(maxX - minX + 1, kCodedWidth) << c.name;
  ASSERT_EQ(maxY - minY + 1, kCodedHeight) << c.name;
  int wrong = 0;
  for (int py = 0; py < kCodedHeight; ++py)
    for (int px = 0; px < kCodedWidth; ++px) {
      const Color4B shown = image.getPixel(minX + px, minY + py);
      const Color4B expected = codedColor(px, py);
      wrong += std::abs(shown.r - expected.r) > 2 || std::abs(shown.g - expected.g) > 2;
    }
  EXPECT_EQ(wrong, 0) << c.name;
}

INSTANTIATE_TEST_SUITE_P(
    Sheets, CodedFrame,
    ::testing::Values(
        CodedCase{"upright_whole", false, {20, 30}, false},
        CodedCase{"upright_half", false, {20.5f, 30.5f}, false},
        CodedCase{"rotated_whole", true, {20, 30}, false},
        CodedCase{"rotated_half", true, {20.5f, 30.5f}, false},
        CodedCase{"rotated_quarter", true, {20.25f, 30.75f}, false},
        CodedCase{"gl_upright_half", false, {20.5f, 30.5f}, true},
        CodedCase{"gl_rotated_whole", true, {20, 30}, true},
        CodedCase{"gl_rotated_half", true, {20.5f, 30.5f}, true},
        CodedCase{"rotated_square_centred", true, {100, 80}, false, 96, 96, {0.5f, 0.5f}},
        CodedCase{"rotated_square_centred_half", true, {100.5f, 80.5f}, false, 96, 96, {0.5f, 0.5f}},
        CodedCase{"rotated_tall_centred", true, {100, 80}, false, 77, 118, {0.5f, 0.5f}},
        CodedCase{"gl_rotated_tall_centred", true, {100, 80}, true, 77, 118, {0.5f, 0.5f}},
        CodedCase{"gl_rotated_square_centred", true, {100.5f, 80.5f}, true, 96, 96, {0.5f, 0.5f}},
        CodedCase{
            "trimmed_half_offset", false, {100, 80}, false, 77, 118, {0.5f, 0.5f}, {0.5f, 0.5f}, {78, 119}},
        CodedCase{"rotated_trimmed_half_offset",
                  true,
                  {100, 80},
                  false,
                  77,
                  118,
                  {0.5f, 0.5f},
                  {0.5f, 0.5f},
                  {78, 119}},
        CodedCase{"gl_rotated_trimmed_half_offset",
                  true,
                  {100, 80},
                  true,
                  77,
                  118,
                  {0.5f, 0.5f},
                  {0.5f, 0.5f},
                  {78, 119}}),
    [](const auto& testInfo) { return std::string(testInfo.param.name); });

}  // namespace
}  // namespace qw::test

namespace qw::test {
namespace {

// A format-3 frame of the coded picture (37 x 22 at (3, 5), upright) with a
// polygon: a diamond through the middle of each side, as two triangles.
std::string polygonSheet(const char* triangles, const char* anchor) {
  return std::string(R"(<?xml version="1.0" encoding="UTF-8"?>
<plist version="1.0"><dict>
  <key>frames</key><dict>
    <key>diamond</key><dict>
      <key>spriteOffset</key><string>{0,0}</string>
      <key>spriteSize</key><string>{37,22}</string>
      <key>spriteSourceSize</key><string>{37,22}</string>
      <key>textureRect</key><string>{{3,5},{37,22}}</string>
      <key>textureRotated</key><false/>
      <key>anchor</key><string>)") +
         anchor + R"(</string>
      <key>vertices</key><string>18.5 0 37 11 18.5 22 0 11</string>
      <key>verticesUV</key><string>21.5 5 40 16 21.5 27 3 16</string>
      <key>triangles</key><string>)" +
         triangles + R"(</string>
    </dict>
  </dict>
  <key>metadata</key><dict><key>format</key><integer>3</integer></dict>
</dict></plist>)";
}

class PolygonFrame : public RenderTest {};

TEST_F(PolygonFrame, DrawsOnlyItsTrianglesFromTheirSourcePixelsAndStartsAtItsAnchor) {
  ASSERT_TRUE(SpriteFrameCache::getInstance().addSpriteFramesWithFileContent(
      polygonSheet("0 1 2 0 2 3", "{0,0}"),
      codedSheet(false, kCodedWidthForPolygon, kCodedHeightForPolygon)));
  Sprite* sprite = Sprite::createWithSpriteFrameName("diamond");
  ASSERT_TRUE(sprite);
  EXPECT_EQ(sprite->getAnchorPoint(), (Vec2{0, 0}));  // the sheet's anchor, not the centre
  sprite->setPosition({20, 30});
  scene_->addChild(sprite);
  const Image image = frame();
  // The frame's picture spans x 20..56, rows (from the top) 108..129.
  const int left = 20, top = kHeight - 30 - 22;
  int inside = 0, wrong = 0, outsideDrawn = 0;
  for (int py = 0; py < 22; ++py)
    for (int px = 0; px < 37; ++px) {
      const Color4B shown = image.getPixel(left + px, top + py);
      // Inside the diamond |x - 18.5| / 18.5 + |y - 11| / 11 < 1 (pixel centres).
      const float d = std::fabs(px + 0.5f - 18.5f) / 18.5f + std::fabs(py + 0.5f - 11.0f) / 11.0f;
      if (d < 0.9f) {
        ++inside;
        const Color4B expected = codedColor(px, py);
        wrong += std::abs(shown.r - expected.r) > 2 || std::abs(shown.g - expected.g) > 2;
      } else if (d > 1.1f) {
        outsideDrawn += shown.b > 60;  // the coded picture's blue is 77, the background's 40
      }
    }
  EXPECT_GT(inside, 300);
  EXPECT_EQ(wrong, 0);
  EXPECT_EQ(outsideDrawn, 0);  // the transparent corners are not drawn at all
}

TEST_F(PolygonFrame, InconsistentPolygonsFallBackToTheRectangleWithAMessage) {
  LogCapture log;
  ASSERT_TRUE(SpriteFrameCache::getInstance().addSpriteFramesWithFileContent(
      polygonSheet("0 1 2 0 2 9", "{0.5,0.5}"),
      codedSheet(false, kCodedWidthForPolygon, kCodedHeightForPolygon)));
  EXPECT_TRUE(
      log.contains("frame diamond has a polygon with a triangle naming a vertex that does not exist"));
  SpriteFrame* frame = SpriteFrameCache::getInstance().getSpriteFrameByName("diamond");
  ASSERT_TRUE(frame);
  EXPECT_EQ(frame->getPolygon(), nullptr);
  Sprite* sprite = Sprite::createWithSpriteFrame(frame);
  sprite->setPosition({60, 60});
  scene_->addChild(sprite);
  const Image image = this->frame();
  EXPECT_TRUE(colorNear(at(image, 60 - 18, 60 + 10), codedColor(0, 0), 3));  // a corner of the rectangle
}

}  // namespace
}  // namespace qw::test
