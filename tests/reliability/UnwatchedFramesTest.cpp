// A headless run nobody watches builds every frame but turns only the
// captured ones into pixels. A captured frame must be the very picture a run
// that drew every frame shows at that frame: the level kit's nodes move in
// their drawing passes and labels make their textures when first drawn, so
// skipping more than the pixels would show here.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <typeinfo>
#include <vector>

#include "app/AutoPlay.h"
#include "app/AutoPlayMap.h"
#include "app/LevelViewer.h"
#include "engine/Image.h"
#include "engine/Screenshot.h"
#include "engine/SdlRenderer.h"
#include "screens/PlayTestSupport.h"

namespace quizway::test {
namespace {

// Into the play, the fade to the result, the map and the next level's start.
const std::vector<int> kPlayLookedAt{1, 90, 400, 1100, 1700, 2300, 2900, 3500};

class UnwatchedFrames : public PlayTest {
 protected:
  struct Run {
    std::vector<qw::Image> pictures;
    int skipped = 0;
    std::vector<std::string> screens;  // the running screen at each picture
  };

  // Runs `start` and then the frames up to the last one looked at;
  // `onlyCaptured` leaves every frame but the looked-at ones undrawn.
  Run run(bool onlyCaptured, const std::vector<int>& lookedAt, const std::function<void()>& start) {
    std::unique_ptr<qw::SdlRenderer> owned = qw::SdlRenderer::createSoftware(450, 800);
    if (!owned) return {};
    qw::SdlRenderer* renderer = owned.get();
    qw::Director::getInstance().setRenderer(std::move(owned));
    renderer->updateFrameSize();
    renderer->setDrawsOnlyCapturedFrames(onlyCaptured);
    ::srand48(7);
    start();

    Run result;
    size_t next = 0;
    for (int frame = 1; frame <= lookedAt.back(); ++frame) {
      const bool looked = lookedAt[next] == frame;
      const std::string capture = (folder / ("frame" + std::to_string(frame) + ".png")).string();
      if (looked && onlyCaptured) renderer->requestCapture(capture, nullptr);
      step();
      if (renderer->wasLastFrameSkipped()) ++result.skipped;
      if (!looked) continue;
      ++next;
      result.pictures.push_back(onlyCaptured ? qw::Image::load(capture) : renderer->readPixels());
      result.screens.push_back(typeid(*qw::Director::getInstance().getRunningScene()).name());
    }
    qw::Director::getInstance().setRenderer(nullptr);
    return result;
  }

  // A second first run in the same process: the same store, seeds and screens.
  void startAfresh() {
    TearDown();
    std::filesystem::remove(folder.string() + "/settings.sqlite");
    SetUp();
  }

  static void expectSamePictures(const Run& drawn, const Run& captured, const std::vector<int>& lookedAt,
                                 const std::string& what) {
    EXPECT_EQ(drawn.skipped, 0) << what;
    ASSERT_EQ(captured.pictures.size(), lookedAt.size()) << what;
    EXPECT_EQ(captured.screens, drawn.screens) << what << ": the two runs played differently";
    for (size_t i = 0; i < lookedAt.size(); ++i) {
      const qw::Image& want = drawn.pictures[i];
      const qw::Image& got = captured.pictures[i];
      ASSERT_FALSE(got.empty()) << what << ", frame " << lookedAt[i];
      ASSERT_EQ(got.byteSize(), want.byteSize()) << what << ", frame " << lookedAt[i];
      EXPECT_TRUE(std::equal(got.data(), got.data() + got.byteSize(), want.data()))
          << what << ": frame " << lookedAt[i] << " on " << drawn.screens[i] << " differs from the drawn run";
    }
    // The frames looked at show something moving, not one still picture.
    const qw::Image& first = drawn.pictures.front();
    const qw::Image& last = drawn.pictures.back();
    EXPECT_FALSE(std::equal(first.data(), first.data() + first.byteSize(), last.data())) << what;
  }
};

TEST_F(UnwatchedFrames, ACapturedFrameOfTheBotsPlayIsThePictureOfARunThatDrewEveryFrame) {
  // The bot plays level 2 on from a fresh first run, through the result and
  // the map into level 3.
  auto start = [this] {
    store().setIntegerForKey(progress::kYourLevel, 1);
    startLevel(2);
  };
  auto play = [&](bool onlyCaptured) {
    AutoPlay bot({0.9, 11, false});
    addWorldSteps(bot);
    bot.start();
    Run result = run(onlyCaptured, kPlayLookedAt, start);
    bot.stop();
    return result;
  };
  const Run drawn = play(false);
  if (drawn.pictures.empty()) GTEST_SKIP() << "no software renderer";
  startAfresh();
  const Run captured = play(true);
  expectSamePictures(drawn, captured, kPlayLookedAt, "the bot's play");
  // The game takes a picture of its own for sharing a win; those are drawn too.
  const int looked = static_cast<int>(kPlayLookedAt.size());
  EXPECT_GE(captured.skipped, kPlayLookedAt.back() - looked - 8);
  EXPECT_LE(captured.skipped, kPlayLookedAt.back() - looked);
}

TEST_F(UnwatchedFrames, LevelsWhoseNodesMoveInTheirDrawingPassLookTheSame) {
  // Key-frame animations, bones, the camera, bodies and joints advance when
  // they are visited, not in the scheduler.
  const std::vector<int> lookedAt{1, 37, 150, 301};
  for (const char* level : {"motion-keyframes", "motion-bones", "motion-camera", "physics-bodies",
                            "physics-joints", "physics-rope-water"}) {
    const std::string path = std::string("Published/showcase/") + level + ".lhplist";
    auto start = [&path] {
      std::string error;
      LHScene* scene = makeLevelViewerScene(path, error);
      ASSERT_NE(scene, nullptr) << error;
      qw::Director::getInstance().replaceScene(scene);
    };
    const Run drawn = run(false, lookedAt, start);
    if (drawn.pictures.empty()) GTEST_SKIP() << "no software renderer";
    const Run captured = run(true, lookedAt, start);
    EXPECT_EQ(captured.skipped, lookedAt.back() - static_cast<int>(lookedAt.size())) << level;
    expectSamePictures(drawn, captured, lookedAt, level);
  }
}

TEST_F(UnwatchedFrames, TheLastFrameIsNotSavedWhenItWasNotDrawn) {
  std::unique_ptr<qw::SdlRenderer> owned = qw::SdlRenderer::createSoftware(450, 800);
  if (!owned) GTEST_SKIP() << "no software renderer";
  qw::SdlRenderer* renderer = owned.get();
  qw::Director::getInstance().setRenderer(std::move(owned));
  renderer->setDrawsOnlyCapturedFrames(true);
  startLevel(2);
  step(10);
  const std::string path = (folder / "last.png").string();
  // An older picture would pass for this frame.
  EXPECT_FALSE(qw::Screenshot::saveLastFrame(path));
  EXPECT_FALSE(std::filesystem::exists(path));
  renderer->setDrawsOnlyCapturedFrames(false);
  step();
  EXPECT_TRUE(qw::Screenshot::saveLastFrame(path));
  qw::Director::getInstance().setRenderer(nullptr);
}

}  // namespace
}  // namespace quizway::test
