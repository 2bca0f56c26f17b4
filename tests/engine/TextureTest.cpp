// A texture read from a file holds its decoded pixels only until the back-end
// has its own copy, and reads them from the file again when that copy is lost
// (another back-end) or when someone asks for a pixel. Pictures made in memory
// (labels) keep theirs: nothing could bring them back.

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <optional>
#include <ostream>

#include "engine/Director.h"
#include "engine/FileUtils.h"
#include "engine/Image.h"
#include "engine/RenderTestSupport.h"
#include "engine/Scene.h"
#include "engine/SdlRenderer.h"
#include "engine/Sprite.h"
#include "engine/Texture.h"
#include "engine/TextureCache.h"
#include "support/Backends.h"
#include "support/HeadlessTest.h"
#include "support/LogCapture.h"
#include "support/ScopedEnvironment.h"

namespace qw {
namespace {

constexpr int kSize = 160;

// Every pixel tells where it is, so a shifted or wrong copy shows.
Image codedPicture() {
  Image image(24, 16);
  for (int y = 0; y < 16; ++y)
    for (int x = 0; x < 24; ++x)
      image.setPixel(x, y, {static_cast<uint8_t>(40 + x * 8), static_cast<uint8_t>(40 + y * 12), 200, 255});
  return image;
}

using test::Backend;

class TextureFromFile : public test::OnEachBackend {
 protected:
  void SetUp() override {
    test::OnEachBackend::SetUp();
    folder_ = dataDir() + "pictures";
    std::filesystem::create_directories(folder_);
    ASSERT_TRUE(codedPicture().save(folder_ + "/coded.png"));
    FileUtils::getInstance()->addSearchPath(folder_);
  }

  SdlRenderer* useNewBackend() { return test::OnEachBackend::useNewBackend(kSize); }

  // The picture upright with its bottom-left at (20, 20) and skewed about
  // (110, 110): copies and, on
  // the software back-end, our own fill from SDL's copy of the pixels.
  static Scene* showTwice(Texture* texture) {
    Scene* scene = runScene();
    Sprite* upright = Sprite::createWithTexture(texture);
    upright->setPosition({32, 28});
    scene->addChild(upright);
    Sprite* skewed = Sprite::createWithTexture(texture);
    skewed->setPosition({110, 110});
    skewed->setSkewX(25.0f);
    scene->addChild(skewed);
    return scene;
  }

  std::string folder_;
};

TEST_P(TextureFromFile, LetsItsPixelsGoOnceDrawnAndDrawsTheSameOnTheNextBackend) {
  SdlRenderer* first = useNewBackend();
  if (!first) GTEST_SKIP() << "no such back-end here";
  Texture* texture = TextureCache::getInstance().addImage("coded.png");
  ASSERT_TRUE(texture);
  texture->setFilter(Texture::Filter::Nearest);
  EXPECT_TRUE(texture->holdsPixels()) << "nothing has taken a copy yet";
  RefPtr<Texture> made = Texture::createWithImage(codedPicture(), "made");
  Sprite* madeSprite = Sprite::createWithTexture(made.get());

  madeSprite->setPosition({130, 20});
  showTwice(texture)->addChild(madeSprite);
  step();
  const Image before = first->readPixels();
  EXPECT_FALSE(texture->holdsPixels()) << "the back-end holds the only copy";
  EXPECT_TRUE(made->holdsPixels()) << "a made picture has no file to come back from";
  // The upright copy's top-left corner is at pixel (20, 160 - 36).
  EXPECT_EQ(before.getPixel(20 + 5, 124 + 3), codedPicture().getPixel(5, 3));

  // A pixel asked for comes from the file again.
  EXPECT_EQ(texture->getPixel(7, 9), codedPicture().getPixel(7, 9));

  // The next back-end (a lost context comes to the same) draws the same frame.
  SdlRenderer* second = useNewBackend();
  ASSERT_TRUE(second);
  step();
  const Image after = second->readPixels();
  long differing = 0;
  for (int y = 0; y < kSize; ++y)
    for (int x = 0; x < kSize; ++x) differing += before.getPixel(x, y) == after.getPixel(x, y) ? 0 : 1;
  EXPECT_EQ(differing, 0);
  EXPECT_FALSE(texture->holdsPixels());
}

TEST_P(TextureFromFile, AFileGoneBeforeTheNextBackendDrawsNothingWithAMessage) {
  if (!useNewBackend()) GTEST_SKIP() << "no such back-end here";
  Texture* texture = TextureCache::getInstance().addImage("coded.png");
  ASSERT_TRUE(texture);
  showTwice(texture);
  step();
  ASSERT_FALSE(texture->holdsPixels());

  std::filesystem::remove(folder_ + "/coded.png");
  test::LogCapture log;
  SdlRenderer* second = useNewBackend();
  ASSERT_TRUE(second);
  step(2);
  const Image frame = second->readPixels();
  long lit = 0;
  for (int y = 0; y < kSize; ++y)
    for (int x = 0; x < kSize; ++x) lit += frame.getPixel(x, y).b > 40 ? 1 : 0;
  EXPECT_EQ(lit, 0) << "nothing of the picture is left to draw";
  EXPECT_TRUE(log.contains("coded.png")) << "the message names the file";
  EXPECT_EQ(texture->getPixel(3, 3), (Color4B{0, 0, 0, 0}));
}

TEST(TextureFromImage, AnImageHandedOverIsKeptAsItIsAndLeftEmpty) {
  Image image = codedPicture();
  RefPtr<Texture> texture = Texture::createWithImage(std::move(image), "handed over");
  ASSERT_TRUE(texture);
  EXPECT_TRUE(image.empty());  // NOLINT(bugprone-use-after-move): the texture took the pixels
  EXPECT_TRUE(texture->holdsPixels());
  EXPECT_EQ(test::pixelsDifferingFrom(*texture, codedPicture()), 0);
  EXPECT_EQ(Texture::createWithImage(Image(), "nothing"), nullptr);
}

// A dropped raster's buffer makes the next picture that fits: it must come
// out wholly in its own fill, with nothing of what the buffer held before.
TEST(RecycledImage, ADroppedRastersBufferMakesTheNextPictureWithNoStalePixels) {
  Image::dropRecycled();
  Image red(40, 30, {255, 0, 0, 255});
  const uint8_t* buffer = red.data();
  Texture* texture = Texture::createWithImage(std::move(red), "raster");
  ASSERT_TRUE(texture);
  texture->retain();
  AutoreleasePool::getInstance().clear();
  texture->release();  // gone: its buffer is handed back

  const Image next = Image::recycled(36, 30, {255, 255, 255, 0});
  EXPECT_EQ(next.data(), buffer) << "a slightly smaller picture is made in the buffer handed back";
  ASSERT_EQ(next.getWidth(), 36);
  ASSERT_EQ(next.getHeight(), 30);
  EXPECT_EQ(next.byteSize(), size_t{36} * 30 * 4);
  int stale = 0;
  for (int y = 0; y < next.getHeight(); ++y)
    for (int x = 0; x < next.getWidth(); ++x)
      stale += next.getPixel(x, y) == Color4B{255, 255, 255, 0} ? 0 : 1;
  EXPECT_EQ(stale, 0);
}

TEST(RecycledImage, KeepsAFewLabelSizedBuffersAndTheLargestOfThem) {
  Image::dropRecycled();
  Image huge(512, 512);  // a megabyte: not label-sized, never kept
  Image::recycle(std::move(huge));
  EXPECT_TRUE(huge.empty());  // NOLINT(bugprone-use-after-move): handed back, left empty
  EXPECT_EQ(Image::recycledKept(), 0u);

  // A buffer far larger than the picture stays for a larger one: the
  // picture would hold all of it.
  Image::recycle(Image(100, 100));
  EXPECT_TRUE(Image::recycled(10, 10, {}).byteSize() == 400 && Image::recycledKept() == 1u);
  Image::dropRecycled();

  // One more than are kept, growing: the smallest is the one let go.
  std::vector<const uint8_t*> buffers;
  for (size_t i = 0; i <= Image::kRecycledKept; ++i) {
    Image image(static_cast<int>(100 + i), 10);
    buffers.push_back(image.data());
    Image::recycle(std::move(image));
  }
  EXPECT_EQ(Image::recycledKept(), Image::kRecycledKept);
  // They come out smallest first: the first one handed back was let go.
  std::vector<Image> holding;
  for (size_t i = 0; i < Image::kRecycledKept; ++i) {
    holding.push_back(Image::recycled(100, 10, {}));
    EXPECT_EQ(holding.back().data(), buffers[i + 1]) << i;
  }
  EXPECT_EQ(Image::recycledKept(), 0u);
}

INSTANTIATE_TEST_SUITE_P(Backends, TextureFromFile, test::bothBackends(), test::backendName);

}  // namespace
}  // namespace qw
