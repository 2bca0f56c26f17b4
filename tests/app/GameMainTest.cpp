// A whole headless run from the command line: the last frame is written, a
// screenshot that cannot be written fails the run, and a tour ends the run.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "app/GameMain.h"
#include "engine/Image.h"
#include "support/LogCapture.h"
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

// A headless tour from a fresh data folder; its run's status and log.
struct TourRun {
  int status = -1;
  qw::test::LogCapture log;
};

void runTour(const qw::test::TempFolder& folder, const std::string& steps, int frameBound, TourRun& run) {
  const std::filesystem::path tour = folder / "tour.txt";
  std::ofstream(tour) << steps;
  run.status = runGame({"--headless", "--seed", "1", "--data-dir", (folder / "data").string(), "--tour",
                        tour.string(), "--shots", folder.string(), "--frames", std::to_string(frameBound)},
                       QUIZWAY_ASSETS_DIR);
}

TEST(GameMain, AHeadlessTourEndsTheRunWhenItsLastStepIsDone) {
  qw::test::TempFolder folder{"quizway-run"};
  constexpr int kBound = 100000;  // far more than the loading screen and two steps need
  TourRun run;
  runTour(folder, "map expect Your-Level 0\nmap shot map\n", kBound, run);
  EXPECT_EQ(run.status, 0);
  EXPECT_TRUE(std::filesystem::exists(folder / "map-en.png"));
  EXPECT_FALSE(run.log.contains("ran " + std::to_string(kBound) + " frames"));
  EXPECT_TRUE(run.log.contains("ran "));
}

TEST(GameMain, TheBotLeavesTheGameScreenToATourThatWaitsThere) {
  // The bot used to play the level at once, so a wait or a picture on the
  // game screen found the result screen instead and timed out.
  qw::test::TempFolder folder{"quizway-run"};
  TourRun run;
  runTour(folder, "map tap-level 1\ngame wait 2\ngame shot game\ngame play\nresult shot result\n", 100000,
          run);
  EXPECT_EQ(run.status, 0);
  EXPECT_TRUE(std::filesystem::exists(folder / "game-en.png"));
  EXPECT_TRUE(std::filesystem::exists(folder / "result-en.png"));
  EXPECT_FALSE(run.log.contains("did not come up in time"));
}

}  // namespace
}  // namespace quizway
