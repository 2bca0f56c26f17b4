// A whole headless run from the command line: the last frame is written, and
// a screenshot that cannot be written fails the run.

#include <gtest/gtest.h>

#include <filesystem>

#include "app/GameMain.h"
#include "engine/Image.h"
#include "support/TempFolder.h"

namespace quizway {
namespace {

TEST(GameMain, CommandLineRunWritesTheLastFrame) {
  qw::test::TempFolder folder{"quizway-run"};
  const std::filesystem::path out = folder / "last.jpg";  // inside the data folder, so it may be read back
  int status =
      runGame({"--headless", "--frames", "5", "--screenshot", out.string(), "--data-dir", folder.string()},
              QUIZWAY_ASSETS_DIR);
  EXPECT_EQ(status, 0);
  qw::Image written = qw::Image::load(out.string());
  EXPECT_EQ(written.getWidth(), 450);
  EXPECT_EQ(written.getHeight(), 800);
}

TEST(GameMain, ScreenshotThatCannotBeWrittenFailsTheRun) {
  qw::test::TempFolder folder{"quizway-run"};
  int status = runGame({"--headless", "--frames", "1", "--screenshot", "/nonexistent-folder/x.png",
                        "--data-dir", folder.string()},
                       QUIZWAY_ASSETS_DIR);
  EXPECT_EQ(status, 1);
}

}  // namespace
}  // namespace quizway
