#pragma once
// Shared set-up of the image tests: a software renderer (the pinned back-end),
// a design area equal to the frame, and comparison against reference PNGs.
//
// QUIZWAY_UPDATE_REFERENCES=1 rewrites the references from what is rendered
// (look at them before committing); a failed comparison leaves the actual
// image next to the test's temporary files for a look.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "engine/Director.h"
#include "engine/FileUtils.h"
#include "engine/Image.h"
#include "engine/Scene.h"
#include "engine/SdlRenderer.h"
#include "engine/SpriteFrameCache.h"
#include "engine/Texture.h"
#include "engine/TextureCache.h"
#include "support/HeadlessTest.h"

namespace qw::test {

inline std::string fixturePath(const std::string& name) {
  return std::string(QUIZWAY_TEST_FIXTURES) + "/" + name;
}

/// Fails when more than `maxDifferentShare` of the pixels differ from the
/// reference by more than `channelTolerance` in some channel.
inline void expectMatchesReference(const Image& actual, const std::string& name,
                                   double maxDifferentShare = 0.002, int channelTolerance = 24) {
  std::string path = fixturePath("images/" + name + ".png");
  const char* update = std::getenv("QUIZWAY_UPDATE_REFERENCES");
  if (update && std::string(update) == "1") {
    ASSERT_TRUE(actual.save(path)) << path;
    GTEST_SKIP() << "reference rewritten: " << path;
  }
  std::ifstream in(path, std::ios::binary);
  std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  Image reference = Image::decode(bytes, path);
  ASSERT_FALSE(reference.empty()) << "no reference " << path << " (run with QUIZWAY_UPDATE_REFERENCES=1)";
  ASSERT_EQ(reference.getWidth(), actual.getWidth());
  ASSERT_EQ(reference.getHeight(), actual.getHeight());
  long different = 0;
  for (int y = 0; y < actual.getHeight(); ++y) {
    for (int x = 0; x < actual.getWidth(); ++x) {
      Color4B a = actual.getPixel(x, y);
      Color4B r = reference.getPixel(x, y);
      int d = std::max({std::abs(a.r - r.r), std::abs(a.g - r.g), std::abs(a.b - r.b)});
      if (d > channelTolerance) ++different;
    }
  }
  double share =
      static_cast<double>(different) / (static_cast<double>(actual.getWidth()) * actual.getHeight());
  if (share > maxDifferentShare) {
    std::string out = ::testing::TempDir() + name + "-actual.png";
    (void)actual.save(out);
    ADD_FAILURE() << name << ": " << different << " pixels differ (" << share * 100.0 << " %); actual in "
                  << out;
  }
}

/// Channel-wise closeness of one pixel.
/// Pixels of `texture` that are not exactly `expected`'s (every one when the sizes differ).
inline long pixelsDifferingFrom(const Texture& texture, const Image& expected) {
  if (texture.getPixelsWide() != expected.getWidth() || texture.getPixelsHigh() != expected.getHeight())
    return static_cast<long>(expected.getWidth()) * expected.getHeight() + 1;
  long differing = 0;
  for (int y = 0; y < expected.getHeight(); ++y)
    for (int x = 0; x < expected.getWidth(); ++x)
      differing += texture.getPixel(x, y) == expected.getPixel(x, y) ? 0 : 1;
  return differing;
}

inline ::testing::AssertionResult colorNear(Color4B actual, Color4B expected, int tolerance = 12) {
  int d = std::max(
      {std::abs(actual.r - expected.r), std::abs(actual.g - expected.g), std::abs(actual.b - expected.b)});
  if (d <= tolerance) return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure()
         << "got (" << int(actual.r) << ", " << int(actual.g) << ", " << int(actual.b) << "), expected ("
         << int(expected.r) << ", " << int(expected.g) << ", " << int(expected.b) << ")";
}

class RenderTest : public HeadlessTest {
 protected:
  static constexpr int kWidth = 160;
  static constexpr int kHeight = 160;

  void SetUp() override {
    HeadlessTest::SetUp();
    Director& director = Director::getInstance();
    director.setDesignResolutionSize(kWidth, kHeight);
    auto renderer = SdlRenderer::createSoftware(kWidth, kHeight);
    ASSERT_TRUE(renderer);
    renderer_ = renderer.get();
    director.setRenderer(std::move(renderer));
    director.setClearColor({40, 40, 40, 255});
    FileUtils::getInstance()->addSearchPath(QUIZWAY_TEST_FIXTURES);
    scene_ = Scene::create();
    director.runWithScene(scene_);
  }

  /// Runs one frame (scheduler and drawing) and reads it back.
  Image frame() {
    Director::getInstance().mainLoop();
    return renderer_->readPixels();
  }

  /// Pixel of a design point (y up) in an image of the frame.
  static Color4B at(const Image& image, float x, float y) {
    return image.getPixel(static_cast<int>(x), static_cast<int>(static_cast<float>(kHeight) - 1.0f - y));
  }

  SdlRenderer* renderer_ = nullptr;
  Scene* scene_ = nullptr;  // held by the director
};

}  // namespace qw::test
