// A long headless run keeps its resident memory flat on each back-end: what a
// frame allocates is gone by the next one (offscreen OpenGL used to keep
// every frame's queued work, about 115 KB a frame).

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <memory>

#include "engine/Actions.h"
#include "engine/Director.h"
#include "engine/LayerColor.h"
#include "engine/Scene.h"
#include "engine/SdlRenderer.h"
#include "engine/Sprite.h"
#include "engine/Texture.h"
#include "support/Backends.h"
#include "support/ScopedEnvironment.h"

namespace qw {
namespace {

// Resident set size in kilobytes, from /proc/self/statm.
long residentKilobytes() {
  std::FILE* file = std::fopen("/proc/self/statm", "r");
  if (!file) return 0;
  long pages = 0;
  long resident = 0;
  const int read = std::fscanf(file, "%ld %ld", &pages, &resident);
  std::fclose(file);
  // The second field of statm counts resident pages, so it is scaled by the page size: with
  // 4096-byte pages, 500 pages give 500 * 4 = 2000 KB. Any failure to open or parse yields 0,
  // which the test rejects before comparing.
  return read == 2 ? resident * (sysconf(_SC_PAGESIZE) / 1024) : 0;
}

// Paints a disc of radius 16 around (16, 16); pixels outside it are left as the Image constructor
// made them. The colour ramps stay within a byte, since 31 * 8 = 248.
Texture* discTexture() {
  Image image(32, 32);
  for (int y = 0; y < 32; ++y)
    for (int x = 0; x < 32; ++x)
      if ((x - 16) * (x - 16) + (y - 16) * (y - 16) < 256)
        image.setPixel(x, y, {static_cast<uint8_t>(x * 8), 90, static_cast<uint8_t>(y * 8), 255});
  return Texture::createWithImage(image, "disc");
}

using test::Backend;

class ResidentMemory : public ::testing::TestWithParam<Backend> {
 protected:
  // The director is a singleton that outlives the test, so its state and renderer are dropped
  // here, also after a skip.
  void TearDown() override {
    Director& director = Director::getInstance();
    director.reset();
    director.setRenderer(nullptr);
  }
};

TEST_P(ResidentMemory, TwoThousandFourHundredFramesStayWithinATenthOfThreeHundred) {
  const Backend& backend = GetParam();
#if defined(__SANITIZE_ADDRESS__)
  GTEST_SKIP() << "the address sanitizer holds freed memory back, so resident memory grows by design";
#endif
  // SDL reads this variable when its video subsystem starts, so it has to be set before the
  // renderer is made.
  test::ScopedEnvironment driver("SDL_VIDEODRIVER", test::videoDriverFor(backend.gl));
  std::unique_ptr<SdlRenderer> renderer = test::makeRenderer(backend.gl, 450, 800);
  if (!renderer) GTEST_SKIP() << "no such back-end here";
  Director& director = Director::getInstance();
  director.reset();
  director.setFixedTimeStep(true);
  director.setRenderer(std::move(renderer));
  // Letterboxed, as the game's screens are on this output.
  director.setDesignResolutionSize(375, 667);

  RefPtr<Scene> scene = Scene::create();
  scene->addChild(LayerColor::create({30, 60, 90, 255}));
  Texture* texture = discTexture();
  for (int i = 0; i < 40; ++i) {
    Sprite* sprite = Sprite::createWithTexture(texture);
    // The strides scatter the sprites inside the design area: x stays in 10 to 359 and y in 10 to
    // 649. For i = 10 the position is (30, 540).
    sprite->setPosition({static_cast<float>(10 + (i * 37) % 350), static_cast<float>(10 + (i * 53) % 640)});
    // Half the sprites turn without end, so the frames keep having changed geometry to draw; the
    // four skewed ones are among them.
    if (i % 2 == 0) sprite->runAction(RepeatForever::create(RotateBy::create(1.0f, 90.0f)));
    if (i % 10 == 0) sprite->setSkewX(20.0f);
    scene->addChild(sprite);
  }
  director.runWithScene(scene.get());

  // The first 300 frames let caches and pools fill, so the baseline excludes one-time allocations.
  director.stepFrames(300);
  const long atThreeHundred = residentKilobytes();
  ASSERT_GT(atThreeHundred, 0);
  director.stepFrames(2100);
  const long atTwoThousandFourHundred = residentKilobytes();
  // A baseline of 50,000 KB allows 55,000 KB, while keeping 115 KB a frame would add 241,500 KB
  // over the 2,100 further frames.
  EXPECT_LE(atTwoThousandFourHundred, atThreeHundred + atThreeHundred / 10)
      << backend.name << ": " << atThreeHundred << " KB after 300 frames, " << atTwoThousandFourHundred
      << " KB after 2,400";
}

INSTANTIATE_TEST_SUITE_P(Backends, ResidentMemory, test::bothBackends(), test::backendName);

}  // namespace
}  // namespace qw
