// Image tests of the software back-end's own fill of sheared quads: it must
// draw what SDL's triangles draw (nearest sampling may pick other pixels along
// edges and texel seams), and line up with the turned copies of unsheared
// quads.

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <cstdlib>
#include <string>
#include <vector>

#include "engine/LayerColor.h"
#include "engine/RenderTestSupport.h"
#include "engine/SoftwareRaster.h"
#include "engine/Sprite.h"

namespace qw::test {
namespace {

// Clips its children to its content size, as a scroll view does.
class ClipNode : public Node {
 public:
  void visit(Renderer& renderer, const AffineTransform& parentToWorld) override {
    renderer.pushClip(parentToWorld * getNodeToParentTransform(), Rect{{0, 0}, getContentSize()});
    Node::visit(renderer, parentToWorld);
    renderer.popClip();
  }
};

struct Difference {
  int differing = 0;  // pixels off by more than the tolerance
  int interior = 0;   // ... of them where the other image is flat around the pixel
};

bool near(Color4B a, Color4B b, int tolerance) {
  return std::abs(a.r - b.r) <= tolerance && std::abs(a.g - b.g) <= tolerance &&
         std::abs(a.b - b.b) <= tolerance;
}

Difference compare(const Image& ours, const Image& sdl, int tolerance = 24) {
  Difference d;
  for (int y = 0; y < sdl.getHeight(); ++y) {
    for (int x = 0; x < sdl.getWidth(); ++x) {
      Color4B expected = sdl.getPixel(x, y);
      if (near(ours.getPixel(x, y), expected, tolerance)) continue;
      ++d.differing;
      bool flat = true;
      for (int dy = -1; dy <= 1; ++dy) {
        for (int dx = -1; dx <= 1; ++dx) {
          int nx = std::clamp(x + dx, 0, sdl.getWidth() - 1);
          int ny = std::clamp(y + dy, 0, sdl.getHeight() - 1);
          flat = flat && near(sdl.getPixel(nx, ny), expected, tolerance);
        }
      }
      if (flat) ++d.interior;
    }
  }
  return d;
}

// The box around the pixels that are not `background`: x0, y0, x1, y1.
std::array<int, 4> boundsOf(const Image& image, Color4B background) {
  std::array<int, 4> box{image.getWidth(), image.getHeight(), -1, -1};
  for (int y = 0; y < image.getHeight(); ++y) {
    for (int x = 0; x < image.getWidth(); ++x) {
      if (near(image.getPixel(x, y), background, 24)) continue;
      box = {std::min(box[0], x), std::min(box[1], y), std::max(box[2], x), std::max(box[3], y)};
    }
  }
  return box;
}

constexpr Color4B kClear{40, 40, 40, 255};

struct ShearCase {
  const char* name;
  const char* frame;  // "arrow" is stored turned in its sheet
  float scale, rotation, skewX, skewY;
  bool flipX, flipY;
  Color3B color;
  uint8_t opacity;
  BlendMode blend;
  bool clipped;    // under a clip rectangle that cuts the sprite
  bool letterbox;  // a 200 x 160 output: bars left and right
};

class ShearedQuad : public RenderTest, public ::testing::WithParamInterface<ShearCase> {
 protected:
  void SetUp() override {
    RenderTest::SetUp();
    ASSERT_TRUE(SpriteFrameCache::getInstance().addSpriteFramesWithFile("images/sheet.plist"));
  }
};

TEST_P(ShearedQuad, MatchesSdlTriangles) {
  const ShearCase& c = GetParam();
  if (c.letterbox) {
    auto wide = SdlRenderer::createSoftware(kWidth + 40, kHeight);
    ASSERT_TRUE(wide);
    renderer_ = wide.get();
    Director::getInstance().setRenderer(std::move(wide));
  }
  scene_->addChild(LayerColor::create({20, 60, 90, 255}, 160, 70));
  Node* parent = scene_;
  if (c.clipped) {
    auto* clip = createAutoreleased<ClipNode>();
    clip->setPosition({60, 50});
    clip->setContentSize({60, 70});
    scene_->addChild(clip);
    parent = clip;
  }
  Sprite* sprite = Sprite::createWithSpriteFrameName(c.frame);
  ASSERT_NE(sprite, nullptr);
  sprite->setPosition(c.clipped ? Vec2{20, 30} : Vec2{80, 80});
  sprite->setScale(c.scale);
  sprite->setRotation(c.rotation);
  sprite->setSkewX(c.skewX);
  sprite->setSkewY(c.skewY);
  sprite->setFlippedX(c.flipX);
  sprite->setFlippedY(c.flipY);
  sprite->setColor(c.color);
  sprite->setOpacity(c.opacity);
  sprite->setBlendMode(c.blend);
  parent->addChild(sprite);

  Image ours = frame();
  renderer_->setOwnShearedQuadFill(false);
  Image sdl = frame();
  sprite->setVisible(false);
  Image background = frame();
  std::string base = ::testing::TempDir() + "sheared-" + c.name;
  (void)ours.save(base + "-ours.png");
  (void)sdl.save(base + "-sdl.png");

  const int drawn = compare(sdl, background, 0).differing;
  ASSERT_GT(drawn, 300) << "the sprite must show";
  Difference d = compare(ours, sdl);
  // SDL's triangles put texel seams up to a pixel from where the copies put
  // them (ours agree with the copies, see below), so some differences inside
  // are expected along seams; a shifted, mis-tinted or mis-blended sprite
  // differs far more.
  EXPECT_LE(d.interior, drawn * 4 / 100) << "of " << drawn << " drawn; see " << base << "-*.png";
  EXPECT_LE(d.differing, drawn * 16 / 100) << "of " << drawn << " drawn; see " << base << "-*.png";
  if (c.letterbox) {
    for (int y = 0; y < kHeight; y += 7) {
      EXPECT_EQ(ours.getPixel(5, y), (Color4B{0, 0, 0, 255})) << "left bar, row " << y;
      EXPECT_EQ(ours.getPixel(kWidth + 35, y), (Color4B{0, 0, 0, 255})) << "right bar, row " << y;
    }
  }
}

constexpr Color3B kWhite3{255, 255, 255};

INSTANTIATE_TEST_SUITE_P(
    Cases, ShearedQuad,
    ::testing::Values(ShearCase{"RotatedFrame", "arrow", 2.0f, 0.0f, 20.0f, 10.0f, false, false, kWhite3, 255,
                                BlendMode::Alpha, false, false},
                      ShearCase{"TurnedAndFlipped", "arrow", 2.5f, 35.0f, -25.0f, 0.0f, true, true, kWhite3,
                                255, BlendMode::Alpha, false, false},
                      ShearCase{"TintedAndFaded", "trimmed", 3.0f, -20.0f, 30.0f, 0.0f, false, true,
                                Color3B{255, 120, 60}, 140, BlendMode::Alpha, false, false},
                      ShearCase{"Premultiplied", "trimmed", 3.0f, 10.0f, 0.0f, 25.0f, true, false, kWhite3,
                                200, BlendMode::Premultiplied, false, false},
                      ShearCase{"Additive", "arrow", 2.0f, 60.0f, 15.0f, -5.0f, false, false,
                                Color3B{200, 255, 255}, 180, BlendMode::Additive, false, false},
                      ShearCase{"Opaque", "trimmed", 2.5f, 0.0f, 0.0f, -30.0f, false, false, kWhite3, 255,
                                BlendMode::Opaque, false, false},
                      ShearCase{"Clipped", "arrow", 3.0f, 15.0f, 25.0f, 0.0f, false, false, kWhite3, 255,
                                BlendMode::Alpha, true, false},
                      ShearCase{"Letterboxed", "arrow", 2.5f, -40.0f, 20.0f, 20.0f, true, false, kWhite3, 230,
                                BlendMode::Alpha, false, true},
                      ShearCase{"LetterboxedAndClipped", "trimmed", 3.0f, 30.0f, -20.0f, 0.0f, false, false,
                                kWhite3, 255, BlendMode::Alpha, true, true}),
    [](const auto& testCase) { return std::string(testCase.param.name); });

// A quad sheared by a hair is filled by us, the same quad unsheared is copied
// by SDL: the two must land on the same pixels, or a character's pieces would
// jitter as their shear comes and goes.
TEST_F(RenderTest, BarelyShearedQuadLandsWhereTheCopyDoes) {
  ASSERT_TRUE(SpriteFrameCache::getInstance().addSpriteFramesWithFile("images/sheet.plist"));
  struct Case {
    const char* frame;
    float rotation;
    Vec2 position;
  };
  for (const Case& c : {Case{"trimmed", 0.0f, {80, 80}}, Case{"trimmed", 0.0f, {80.4f, 79.7f}},
                        Case{"arrow", 0.0f, {70.3f, 90.8f}}, Case{"arrow", 90.0f, {81, 77}},
                        Case{"trimmed", 180.0f, {79.6f, 80.2f}}}) {
    SCOPED_TRACE(std::string(c.frame) + " turned " + std::to_string(c.rotation));
    scene_->removeAllChildren();
    Sprite* sprite = Sprite::createWithSpriteFrameName(c.frame);
    ASSERT_NE(sprite, nullptr);
    sprite->setPosition(c.position);
    sprite->setScale(2.0f);
    sprite->setRotation(c.rotation);
    scene_->addChild(sprite);
    Image copied = frame();
    sprite->setSkewX(0.05f);  // over 64 pixels of height: 0.06 pixel
    Image filled = frame();
    Difference d = compare(filled, copied);
    std::string base = ::testing::TempDir() + "barely-" + c.frame + "-" +
                       std::to_string(static_cast<int>(c.rotation)) + "-" +
                       std::to_string(static_cast<int>(c.position.x * 10));
    (void)copied.save(base + "-copy.png");
    (void)filled.save(base + "-ours.png");
    // The outline must agree to the pixel; seams inside may fall a pixel
    // apart, as the copy snaps the whole picture to whole pixels and the fill
    // keeps its fraction.
    EXPECT_EQ(boundsOf(filled, kClear), boundsOf(copied, kClear));
    EXPECT_EQ(d.interior, 0);
    EXPECT_LE(d.differing, 90);
  }
}

}  // namespace
}  // namespace qw::test

namespace qw::test {
namespace {

// --- triangles, drawn straight into a frame of our own --------------------

struct Frame {
  std::vector<uint32_t> pixels = std::vector<uint32_t>(64 * 64, 0x00204060u);
  raster::Target target() { return {pixels.data(), 64 * 4, 64, 64}; }
};

// A 12 x 8 picture whose red and green channels encode each texel's column
// and row, so a pixel tells which texel it shows; the right half is half
// transparent.
std::vector<uint8_t> codedPicture() {
  std::vector<uint8_t> rgba(12 * 8 * 4);
  for (int y = 0; y < 8; ++y)
    for (int x = 0; x < 12; ++x) {
      uint8_t* p = &rgba[static_cast<size_t>((y * 12 + x) * 4)];
      p[0] = static_cast<uint8_t>(x * 20);
      p[1] = static_cast<uint8_t>(y * 30);
      p[2] = 200;
      p[3] = x < 6 ? 255 : 128;
    }
  return rgba;
}

// Two triangles that split a parallelogram draw exactly what the
// parallelogram fill draws, pixel for pixel, whatever the transform, colour,
// blending and clip; and triangles sharing an edge cover each pixel once.
TEST(SoftwareRasterTriangles, TwoTrianglesDrawTheParallelogramExactly) {
  const std::vector<uint8_t> picture = codedPicture();
  const raster::Source source{picture.data(), 12 * 4, 0, 0, 12, 8};
  struct Case {
    const char* name;
    Vec2 origin, alongRows, alongColumns;
    Color4B color;
    raster::Blend blend;
    raster::Clip clip;
  };
  const raster::Clip whole{0, 0, 64, 64};
  const Case cases[] = {
      {"upright", {10, 10}, {24, 0}, {0, 16}, {255, 255, 255, 255}, raster::Blend::Alpha, whole},
      {"sheared", {5.3f, 7.7f}, {30, 6}, {8, 20}, {255, 255, 255, 255}, raster::Blend::Alpha, whole},
      {"turned", {40.2f, 3.1f}, {-6, 25}, {-18, -4}, {255, 255, 255, 255}, raster::Blend::Alpha, whole},
      {"mirrored", {50, 50}, {-36, 0}, {0, -12.5f}, {255, 255, 255, 255}, raster::Blend::Alpha, whole},
      {"tinted", {4, 30}, {33, -9}, {5, 22}, {200, 100, 50, 180}, raster::Blend::Alpha, whole},
      {"additive", {4, 30}, {33, -9}, {5, 22}, {255, 255, 255, 255}, raster::Blend::Additive, whole},
      {"opaque", {4, 30}, {33, -9}, {5, 22}, {255, 255, 255, 255}, raster::Blend::Opaque, whole},
      {"clipped", {-5, -3}, {50, 10}, {-8, 45}, {255, 255, 255, 255}, raster::Blend::Alpha, {6, 9, 30, 25}},
  };
  for (const Case& c : cases) {
    Frame expected, actual;
    raster::fillParallelogram(expected.target(), source, c.origin, c.alongRows, c.alongColumns, c.color,
                              c.blend, c.clip);
    // The picture's top-left corner is at the origin; rows run along alongRows.
    const Vec2 tl = c.origin, tr = c.origin + c.alongRows, bl = c.origin + c.alongColumns;
    const Vec2 br = tr + c.alongColumns;
    const Vec2 first[3] = {tl, tr, br}, firstTexels[3] = {{0, 0}, {12, 0}, {12, 8}};
    const Vec2 second[3] = {tl, br, bl}, secondTexels[3] = {{0, 0}, {12, 8}, {0, 8}};
    raster::fillTriangle(actual.target(), source, first, firstTexels, c.color, c.blend, c.clip);
    raster::fillTriangle(actual.target(), source, second, secondTexels, c.color, c.blend, c.clip);
    int differing = 0;
    for (size_t i = 0; i < expected.pixels.size(); ++i) differing += expected.pixels[i] != actual.pixels[i];
    EXPECT_EQ(differing, 0) << c.name;
  }
}

TEST(SoftwareRasterTriangles, AFanCoversEachPixelOnceAndDegenerateOnesNone) {
  Frame frame;
  std::fill(frame.pixels.begin(), frame.pixels.end(), 0u);
  const raster::Source solid;  // no picture: the colour alone
  const Vec2 centre{31.37f, 30.81f};
  const Vec2 none[3] = {};
  Vec2 previous{centre.x + 25, centre.y};
  for (int k = 1; k <= 7; ++k) {
    const float angle = static_cast<float>(k) * 6.2831853f / 7.0f;
    const Vec2 next{centre.x + 25 * std::cos(angle), centre.y + 25 * std::sin(angle)};
    const Vec2 corners[3] = {centre, previous, next};
    raster::fillTriangle(frame.target(), solid, corners, none, {10, 10, 10, 255}, raster::Blend::Additive,
                         {0, 0, 64, 64});
    previous = next;
  }
  const Vec2 line[3] = {{1, 1}, {20, 20}, {40, 40}};  // no area
  raster::fillTriangle(frame.target(), solid, line, none, {10, 10, 10, 255}, raster::Blend::Additive,
                       {0, 0, 64, 64});
  int once = 0, more = 0;
  for (uint32_t p : frame.pixels) {
    once += p == 0x000a0a0au;
    more += (p & 0xff) > 10;
  }
  EXPECT_GT(once, 1500);  // the heptagon's area is about 1,700 pixels
  EXPECT_EQ(more, 0);
}

}  // namespace
}  // namespace qw::test
