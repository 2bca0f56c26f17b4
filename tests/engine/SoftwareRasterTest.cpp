// Image tests of the software back-end's own fill of sheared quads: it must
// draw what SDL's triangles draw (nearest sampling may pick other pixels along
// edges and texel seams), and line up with the turned copies of unsheared
// quads.

#include <gtest/gtest.h>

#include <array>
#include <cstdlib>
#include <string>

#include "engine/LayerColor.h"
#include "engine/RenderTestSupport.h"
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
