// A few pixels of one opaque colour stretched over the frame draw as a plain
// fill: the texture remembers which of its frames are such patches (ring
// included, since linear sampling reaches it), and the back-end's fill must
// give exactly the pixels the stretched copy gives.

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <ostream>

#include "engine/Director.h"
#include "engine/Image.h"
#include "engine/Scene.h"
#include "engine/SdlRenderer.h"
#include "engine/Sprite.h"
#include "engine/SpriteFrame.h"
#include "engine/Texture.h"
#include "support/Backends.h"
#include "support/HeadlessTest.h"
#include "support/ScopedEnvironment.h"

namespace qw {
namespace {

constexpr Color4B kPatch{170, 224, 132, 255};

// A 32 x 32 picture of varied pixels with a 6 x 6 patch at (8, 8) whose ring
// is the patch's colour too, a patch in the top-left corner (its ring cut by
// the picture's edge), and a patch whose ring is broken by one pixel.
Image sheet() {
  Image image(32, 32);
  for (int y = 0; y < 32; ++y)
    for (int x = 0; x < 32; ++x)
      image.setPixel(x, y, {static_cast<uint8_t>(x * 7), static_cast<uint8_t>(y * 7), 90, 255});
  for (int y = 7; y < 15; ++y)
    for (int x = 7; x < 15; ++x) image.setPixel(x, y, kPatch);
  for (int y = 0; y < 4; ++y)
    for (int x = 0; x < 4; ++x) image.setPixel(x, y, kPatch);
  for (int y = 19; y < 27; ++y)
    for (int x = 19; x < 27; ++x) image.setPixel(x, y, kPatch);
  image.setPixel(26, 22, {0, 0, 0, 255});
  return image;
}

TEST(SolidPatch, NotedOnlyForOneOpaqueColourWithItsRing) {
  Image picture = sheet();
  for (int y = 0; y < 3; ++y)
    for (int x = 28; x < 32; ++x) picture.setPixel(x, y, {10, 20, 30, 200});  // half transparent
  Texture* texture = Texture::createWithImage(picture, "patches");
  ASSERT_NE(texture, nullptr);
  texture->retain();
  struct Case {
    const char* what;
    int x, y, w, h;
    bool solid;
  };
  const Case cases[] = {
      {"patch with its ring", 8, 8, 6, 6, true},
      {"patch at the corner, ring cut by the edge", 0, 0, 3, 3, true},
      {"ring broken by one pixel", 20, 20, 6, 6, false},
      {"no ring around it", 7, 7, 8, 8, false},
      {"varied pixels", 16, 0, 4, 4, false},
      {"half transparent", 29, 0, 2, 2, false},
      {"larger than a patch", 0, 0, 32, 16, false},
      {"outside the picture", 30, 30, 4, 4, false},
  };
  for (const Case& c : cases) {
    texture->noteSolidArea(c.x, c.y, c.w, c.h);
    const std::optional<Color4B> colour = texture->solidColourOf(c.x, c.y, c.w, c.h);
    EXPECT_EQ(colour.has_value(), c.solid) << c.what;
    if (colour && c.solid) {
      EXPECT_TRUE(*colour == kPatch) << c.what;
    }
  }
  EXPECT_FALSE(texture->solidColourOf(8, 8, 5, 6)) << "only the area noted is answered";
  texture->release();
}

using test::Backend;

class SolidPatchDrawing : public test::OnEachBackend {
 protected:
  static constexpr int kSize = 120;

  // The patch stretched across most of the frame and past its left and top
  // edges, over a sprite of varied pixels.
  template <class MakePatch>
  Image draw(MakePatch makePatch, Texture* under) {
    Scene* scene = runScene();
    Sprite* patch = makePatch();
    Sprite* below = Sprite::createWithTexture(under);
    below->setPosition({60, 60});
    below->setScale(3.0f);
    scene->addChild(below);
    patch->setPosition({50, 70});
    patch->setScale(17.0f, 13.0f);
    scene->addChild(patch);
    step(1);
    return Director::getInstance().getRenderer()->readPixels();
  }
};

TEST_P(SolidPatchDrawing, DrawsTheSamePixelsAsTheStretchedCopy) {
  if (!useNewBackend(kSize)) GTEST_SKIP() << "no such back-end here";
  Texture* noted = Texture::createWithImage(sheet(), "noted");
  Texture* plain = Texture::createWithImage(sheet(), "plain");
  ASSERT_TRUE(noted && plain);
  noted->retain();
  plain->retain();
  // A frame notes its patch; a sprite cut from the texture by hand does not.
  const auto asFill = [noted] {
    return Sprite::createWithSpriteFrame(SpriteFrame::create(noted, Rect{8, 8, 6, 6}));
  };
  const auto asCopy = [plain] {
    Sprite* sprite = Sprite::createWithTexture(plain);
    sprite->setTextureRect(Rect{8, 8, 6, 6});
    return sprite;
  };
  const Image filled = draw(asFill, plain);
  const Image copied = draw(asCopy, plain);
  EXPECT_TRUE(noted->solidColourOf(8, 8, 6, 6).has_value());
  EXPECT_FALSE(plain->solidColourOf(8, 8, 6, 6).has_value());
  noted->release();
  plain->release();
  ASSERT_FALSE(filled.empty());
  ASSERT_EQ(filled.getWidth(), copied.getWidth());
  int differing = 0;
  int patchColoured = 0;
  for (int y = 0; y < filled.getHeight(); ++y)
    for (int x = 0; x < filled.getWidth(); ++x) {
      const Color4B a = filled.getPixel(x, y), b = copied.getPixel(x, y);
      if (a.r != b.r || a.g != b.g || a.b != b.b) ++differing;
      if (a.r == kPatch.r && a.g == kPatch.g && a.b == kPatch.b) ++patchColoured;
    }
  EXPECT_EQ(differing, 0);
  EXPECT_GT(patchColoured, 4000) << "the patch covers much of the frame";
}

INSTANTIATE_TEST_SUITE_P(Backends, SolidPatchDrawing, test::bothBackends(), test::backendName);

}  // namespace
}  // namespace qw
