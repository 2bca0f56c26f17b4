// The engine demo: its headless screenshot is the reference picture of the
// whole drawing stack, and `quizway --headless --screenshot` writes it.

#include <gtest/gtest.h>

#include <filesystem>

#include "app/EngineDemo.h"
#include "app/GameMain.h"
#include "engine/Director.h"
#include "engine/Image.h"
#include "engine/Platform.h"
#include "engine/RenderTestSupport.h"
#include "engine/Scene.h"
#include "engine/SdlRenderer.h"

namespace quizway {
namespace {

TEST(EngineDemo, HeadlessScreenshotMatchesTheReference) {
  qw::Director& director = qw::Director::getInstance();
  // The director is shared by the whole process, so scenes and frame counts from earlier tests are
  // cleared before the platform opens.
  director.reset();
  qw::Platform platform;
  ASSERT_TRUE(platform.openHeadless(qw::Platform::HeadlessRenderer::Software, 450, 800));
  // Every frame then advances the scene by the same amount however slow the machine is, which is
  // what makes the picture after 90 frames repeatable.
  director.setFixedTimeStep(true);
  director.runWithScene(createEngineDemoScene());
  director.stepFrames(90);  // a second and a half: everything has moved
  // The pixels are copied out while the renderer still exists; after the platform closes there is
  // nothing left to read, so the comparison works on this image alone.
  qw::Image image = platform.getRenderer()->readPixels();
  director.reset();
  platform.close();
  qw::test::expectMatchesReference(image, "demo", 0.003);
}

TEST(EngineDemo, CommandLineRunWritesTheLastFrame) {
  std::filesystem::path out = std::filesystem::path(::testing::TempDir()) / "quizway-demo.jpg";
  // A picture left by an earlier run would load just as well and hide a run that wrote nothing.
  std::filesystem::remove(out);
  int status = runGame({"--demo", "--headless", "--frames", "5", "--screenshot", out.string(), "--data-dir",
                        ::testing::TempDir()},
                       QUIZWAY_ASSETS_DIR);
  EXPECT_EQ(status, 0);
  qw::Image written = qw::Image::load(out.string());
  EXPECT_EQ(written.getWidth(), 450);
  EXPECT_EQ(written.getHeight(), 800);
}

TEST(EngineDemo, ScreenshotThatCannotBeWrittenFailsTheRun) {
  // The folder does not exist, so the frame itself can run and the failure comes from writing the
  // picture afterwards.
  int status = runGame({"--headless", "--frames", "1", "--screenshot", "/nonexistent-folder/x.png",
                        "--data-dir", ::testing::TempDir()},
                       QUIZWAY_ASSETS_DIR);
  EXPECT_EQ(status, 1);
}

}  // namespace
}  // namespace quizway
