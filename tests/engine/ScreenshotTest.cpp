// Screen capture: the next frame into a file of the writable folder, the
// completion with success and full path; no renderer, no file.

#include <gtest/gtest.h>

#include <filesystem>

#include "engine/Image.h"
#include "engine/LayerColor.h"
#include "engine/RenderTestSupport.h"
#include "engine/Screenshot.h"
#include "support/TempFolder.h"

namespace qw::test {
namespace {

class ScreenshotTest : public RenderTest {
 protected:
  void SetUp() override {
    RenderTest::SetUp();
    FileUtils::getInstance()->setWritablePath(folder.string());
  }
  // Asks for a capture of the next frame into `name`; `heard` holds what the
  // completion is told.
  void capture(const std::string& name) {
    Screenshot::captureScreen(
        [this](bool ok, const std::string& full) {
          heard.called = true;
          heard.succeeded = ok;
          heard.path = full;
        },
        name);
  }

  // One folder per test: ctest runs them side by side.
  TempFolder scratch_{"quizway-capture"};
  const std::filesystem::path& folder = scratch_.path();
  struct {
    bool called = false;
    bool succeeded = false;
    std::string path;
  } heard;
};

TEST_F(ScreenshotTest, CapturesTheNextFrameAsJpegInTheWritableFolder) {
  scene_->addChild(LayerColor::create({200, 30, 30, 255}, 80, 160));
  capture("screen1.jpg");
  EXPECT_FALSE(heard.called);  // only once a frame is drawn
  Director::getInstance().mainLoop();
  ASSERT_TRUE(heard.called);
  EXPECT_TRUE(heard.succeeded);
  EXPECT_EQ(heard.path, FileUtils::getInstance()->getWritablePath() + "screen1.jpg");
  Image written = Image::load(heard.path);
  ASSERT_EQ(written.getWidth(), kWidth);
  EXPECT_TRUE(colorNear(written.getPixel(20, 80), {200, 30, 30, 255}, 16));  // the layer's half
  EXPECT_TRUE(colorNear(written.getPixel(140, 80), {40, 40, 40, 255}, 16));  // the clear colour
}

// Every play captures a frame: each capture reads into the buffer of the one
// before, so a second capture must show its own frame, not the first one.
TEST_F(ScreenshotTest, EachCaptureShowsItsOwnFrameThroughOneReusedBuffer) {
  LayerColor* layer = LayerColor::create({200, 30, 30, 255}, 80, 160);
  scene_->addChild(layer);
  capture("first.png");
  Director::getInstance().mainLoop();
  layer->setColor({20, 30, 220});
  capture("second.png");
  Director::getInstance().mainLoop();
  ASSERT_TRUE(heard.succeeded);
  EXPECT_TRUE(
      colorNear(Image::load((folder / "first.png").string()).getPixel(20, 80), {200, 30, 30, 255}, 0));
  EXPECT_TRUE(
      colorNear(Image::load((folder / "second.png").string()).getPixel(20, 80), {20, 30, 220, 255}, 0));

  Image frame;
  ASSERT_TRUE(renderer_->readPixelsInto(frame));
  const uint8_t* buffer = frame.data();
  layer->setColor({30, 200, 30});
  Director::getInstance().mainLoop();
  ASSERT_TRUE(renderer_->readPixelsInto(frame));
  EXPECT_EQ(frame.data(), buffer);  // no new allocation for a frame of the same size
  EXPECT_EQ(frame.getWidth(), kWidth);
  EXPECT_TRUE(colorNear(frame.getPixel(20, 80), {30, 200, 30, 255}, 0));
  EXPECT_TRUE(colorNear(frame.getPixel(140, 80), {40, 40, 40, 255}, 0));
}

TEST_F(ScreenshotTest, LastFrameAsPngAndBadNames) {
  Director::getInstance().mainLoop();
  std::string png = FileUtils::getInstance()->getWritablePath() + "last.png";  // creates the folder
  EXPECT_TRUE(Screenshot::saveLastFrame(png));
  EXPECT_EQ(Image::load(png).getHeight(), kHeight);
  EXPECT_FALSE(Screenshot::saveLastFrame((folder / "last.bmp").string()));
}

TEST_F(ScreenshotTest, WithoutARendererTheCompletionHearsFailure) {
  Director::getInstance().setRenderer(nullptr);
  capture("screen2.jpg");
  ASSERT_TRUE(heard.called);  // at once: there is nothing to wait for
  EXPECT_FALSE(heard.succeeded);
  EXPECT_FALSE(std::filesystem::exists(heard.path));
}

}  // namespace
}  // namespace qw::test
