/*
 * Plays rewarded videos through the desktop ads plugin and checks which result codes reach its
 * listener, and in what order. A test loads the plugin with a mode, asks for an ad, steps one
 * frame for the load to finish, then shows the video and steps on. The modes "watch" and "close"
 * run through a show within a few frames, while "overlay" puts a real countdown over the running
 * scene. Overlay lengths are counted in frames of 1/60 second, so two seconds are 120 steps.
 */
#include <gtest/gtest.h>

#include "engine/Director.h"
#include "engine/EventDispatcher.h"
#include "engine/EventListener.h"
#include "engine/LayerColor.h"
#include "engine/Renderer.h"
#include "plugins/DesktopRewardedVideo.h"
#include "plugins/PluginTestSupport.h"
#include "plugins/VideoOverlay.h"

namespace qw::plugin::test {
namespace {

// Keeps codes and messages in the order they arrive, so a test can compare a whole sequence at
// once.
struct RecordingAdsListener : AdsListener {
  void onAdsResult(int code, const std::string& message) override {
    codes.push_back(code);
    messages.push_back(message);
  }
  std::vector<int> codes;
  std::vector<std::string> messages;
};

class DesktopRewardedVideoTest : public PluginTest {
 protected:
  // Leaves the plugin without an ad; the listener is attached before any load, so it also hears
  // the outcome of the first one.
  DesktopRewardedVideo* loadVideo(StringMap options) {
    DesktopRewardedVideo* video = load<DesktopRewardedVideo>("AdsUnity", std::move(options));
    if (video) video->setAdsListener(&listener);
    return video;
  }
  // Loads with a game id and lets the load finish.
  DesktopRewardedVideo* loadedVideo(StringMap options) {
    DesktopRewardedVideo* video = loadVideo(std::move(options));
    video->callFuncWithParam("loadAds", {std::string("game-1")});
    step();
    // Drops the load's own code, so that later checks see only what showing the video reports.
    listener.codes.clear();
    return video;
  }
  static bool canShow(DesktopRewardedVideo* video) { return video->callBoolFuncWithParam("canShow"); }

  // Only queues the touch; it takes effect in a following step, so a caller must step before
  // checking the result.
  void tap(Vec2 location) {
    Director& director = Director::getInstance();
    director.queueTouch(TouchPhase::Began, 1, location);
    director.queueTouch(TouchPhase::Ended, 1, location);
  }

  RecordingAdsListener listener;
};

// Asking for an ad changes nothing within the call itself: readiness and the kAdsReceived code
// both come with the next frame.
TEST_F(DesktopRewardedVideoTest, LoadingTakesAFrameBeforeAVideoCanShow) {
  DesktopRewardedVideo* video = loadVideo({{"mode", "watch"}});
  ASSERT_NE(video, nullptr);
  EXPECT_FALSE(canShow(video));
  video->callFuncWithParam("loadAds", {std::string("game-1")});
  EXPECT_FALSE(canShow(video));
  step();
  EXPECT_TRUE(canShow(video));
  EXPECT_EQ(video->getGameId(), "game-1");
  EXPECT_EQ(listener.codes, std::vector<int>{kAdsReceived});
}

struct LoadCase {
  const char* what;
  const char* mode;
  const char* gameId;
  int code;
  bool canShowAfter;
};
// GoogleTest finds this by argument lookup and prints the case's description instead of its raw
// bytes.
void PrintTo(const LoadCase& value, std::ostream* out) { *out << value.what; }

class DesktopRewardedVideoLoad : public DesktopRewardedVideoTest,
                                 public ::testing::WithParamInterface<LoadCase> {};

TEST_P(DesktopRewardedVideoLoad, ReportsItsOutcome) {
  DesktopRewardedVideo* video = loadVideo({{"mode", GetParam().mode}});
  video->callFuncWithParam("loadAds", {std::string(GetParam().gameId)});
  step();
  EXPECT_EQ(listener.codes, std::vector<int>{GetParam().code}) << GetParam().what;
  EXPECT_EQ(canShow(video), GetParam().canShowAfter) << GetParam().what;
}

// A missing game id and a mode without videos end alike, with a failed load and nothing to show.
INSTANTIATE_TEST_SUITE_P(Cases, DesktopRewardedVideoLoad,
                         ::testing::Values(LoadCase{"a video to show", "watch", "game-1", kAdsReceived, true},
                                           LoadCase{"no game id", "watch", "", kAdsLoadFailed, false},
                                           LoadCase{"no fill", "none", "game-1", kAdsLoadFailed, false}));

struct ShowCase {
  const char* what;
  const char* mode;
  std::vector<int> codes;
};
void PrintTo(const ShowCase& value, std::ostream* out) { *out << value.what; }

class DesktopRewardedVideoShow : public DesktopRewardedVideoTest,
                                 public ::testing::WithParamInterface<ShowCase> {};

// Code 8 comes only for a video watched to its end.
TEST_P(DesktopRewardedVideoShow, ReportsTheResultCodesOfARealPlugin) {
  DesktopRewardedVideo* video = loadedVideo({{"mode", GetParam().mode}});
  video->showAds({{"zoneId", ""}}, 0);
  // Checked before any step: showing uses up the loaded video at once, not when it ends.
  EXPECT_FALSE(canShow(video)) << "one video at a time";
  step(3);
  EXPECT_EQ(listener.codes, GetParam().codes) << GetParam().what;
  EXPECT_TRUE(canShow(video)) << "the next video is ready afterwards";
}

// Both sequences open with shown and close with dismissed; only the code between them tells
// whether a reward is due.
INSTANTIATE_TEST_SUITE_P(
    Cases, DesktopRewardedVideoShow,
    ::testing::Values(ShowCase{"watched", "watch", {kAdsShown, kVideoCompleted, kAdsDismissed}},
                      ShowCase{"closed early", "close", {kAdsShown, kVideoSkipped, kAdsDismissed}}));

// loadAds is never called here, so the show must answer with kAdsNotReady alone, without the shown
// and dismissed codes.
TEST_F(DesktopRewardedVideoTest, ShowingWithNothingLoadedIsNotReady) {
  DesktopRewardedVideo* video = loadVideo({{"mode", "watch"}});
  video->showAds({}, 0);
  step();
  EXPECT_EQ(listener.codes, std::vector<int>{kAdsNotReady});
}

TEST_F(DesktopRewardedVideoTest, OverlayWatchedToTheEndCountsDownItsSeconds) {
  DesktopRewardedVideo* video = loadedVideo({{"mode", "overlay"}, {"seconds", "2"}});
  video->showAds({}, 0);
  VideoOverlay* overlay = video->getPlayer().getOverlay();
  ASSERT_NE(overlay, nullptr);
  EXPECT_EQ(overlay->getParent(), scene.get());

  step(60);
  // 60 of the 120 frames have passed, which leaves one second.
  EXPECT_NEAR(overlay->getRemainingSeconds(), 1.0, 1e-6);
  // This makes 119 frames, one short of the end, so the overlay must still be up.
  step(59);
  EXPECT_EQ(listener.codes, std::vector<int>{kAdsShown}) << "not a frame early";
  EXPECT_EQ(overlayCount(), 1u);
  step(1);  // the 120th frame ends the video
  EXPECT_EQ(video->getPlayer().getOverlay(), nullptr);
  EXPECT_EQ(overlayCount(), 0u);
  EXPECT_EQ(listener.codes, (std::vector<int>{kAdsShown, kVideoCompleted, kAdsDismissed}));
}

TEST_F(DesktopRewardedVideoTest, OverlayClosedEarlyNeverRewards) {
  DesktopRewardedVideo* video = loadedVideo({{"mode", "overlay"}, {"seconds", "5"}});
  video->showAds({}, 0);
  VideoOverlay* overlay = video->getPlayer().getOverlay();
  ASSERT_NE(overlay, nullptr);
  step(30);
  const Rect box = overlay->getCloseBoxRect();
  tap(Vec2{box.getMidX(), box.getMidY()});
  step(2);
  EXPECT_EQ(listener.codes, (std::vector<int>{kAdsShown, kVideoSkipped, kAdsDismissed}));
  // Five seconds are 300 frames, so 400 more run well past the moment when a countdown left going
  // would report completion.
  step(400);
  EXPECT_EQ(listener.codes.size(), 3u) << "the countdown must not go on after closing";
}

TEST_F(DesktopRewardedVideoTest, OverlayTakesEveryTouchAndATapOutsideTheBoxDoesNotClose) {
  int sceneTouches = 0;
  // Stands in for the game's own touch handling: it counts the touches that get past the overlay.
  RefPtr<EventListenerTouchOneByOne> below = EventListenerTouchOneByOne::create();
  below->onTouchBegan = [&](Touch*) {
    ++sceneTouches;
    return true;
  };
  Director::getInstance().getEventDispatcher()->addEventListenerWithFixedPriority(below.get(), -1);

  DesktopRewardedVideo* video = loadedVideo({{"mode", "overlay"}, {"seconds", "1"}});
  video->showAds({}, 0);
  tap(Vec2{100.0f, 100.0f});
  step(2);
  EXPECT_EQ(sceneTouches, 0);
  EXPECT_NE(video->getPlayer().getOverlay(), nullptr) << "only the close box closes";
  // With the two frames above this makes 62, enough for the one-second video to end and its
  // overlay to go.
  step(60);
  tap(Vec2{100.0f, 100.0f});
  step(1);
  EXPECT_EQ(sceneTouches, 1) << "touches reach the game again once the video is gone";
  // The callback refers to a local counter, so the listener must not outlive this test.
  Director::getInstance().getEventDispatcher()->removeEventListener(below.get());
}

// The overlay hangs on the scene that was running when the video began and leaves with it. The
// listener must still get an ending, and since the countdown was cut short, that is a skip and not
// a completion.
TEST_F(DesktopRewardedVideoTest, OverlayLeavingWithItsSceneCountsAsClosedEarly) {
  DesktopRewardedVideo* video = loadedVideo({{"mode", "overlay"}, {"seconds", "3"}});
  video->showAds({}, 0);
  Director::getInstance().replaceScene(Scene::create());
  step(3);
  EXPECT_EQ(listener.codes, (std::vector<int>{kAdsShown, kVideoSkipped, kAdsDismissed}));
}

// Hiding from code gives the same codes as a tap on the close box, so it cannot earn a reward.
TEST_F(DesktopRewardedVideoTest, HideAdsClosesTheVideo) {
  DesktopRewardedVideo* video = loadedVideo({{"mode", "overlay"}});
  video->showAds({}, 0);
  video->hideAds({});
  step(2);
  EXPECT_EQ(listener.codes, (std::vector<int>{kAdsShown, kVideoSkipped, kAdsDismissed}));
}

// The overlay must be gone as soon as the unload returns, and no code may arrive in the frames
// that follow, when the plugin no longer exists.
TEST_F(DesktopRewardedVideoTest, UnloadingWhileAVideoShowsTakesItAwaySilently) {
  DesktopRewardedVideo* video = loadedVideo({{"mode", "overlay"}});
  video->showAds({}, 0);
  PluginManager::getInstance().unloadPlugin("AdsUnity");
  EXPECT_EQ(overlayCount(), 0u);
  listener.codes.clear();
  step(400);
  EXPECT_TRUE(listener.codes.empty());
}

TEST_F(DesktopRewardedVideoTest, OverlayIsDrawnAboveEverythingOnTheScreen) {
  const Color4B gameColor{200, 30, 30, 255};
  // A high z-order makes the layer a hard case: the overlay has to be drawn even after this.
  scene->addChild(LayerColor::create(gameColor), 1000);
  Director::getInstance().setRenderer(std::make_unique<DrawListRenderer>());
  DesktopRewardedVideo* video = loadedVideo({{"mode", "overlay"}, {"seconds", "3"}});
  video->showAds({}, 0);
  step();
  const std::vector<DrawCommand>& commands = Director::getInstance().getRenderer()->getDrawList().commands();
  // The list's size stands for "not found"; the assertions after the loop rely on that.
  size_t game = commands.size();
  size_t cover = commands.size();
  for (size_t i = 0; i < commands.size(); ++i) {
    const Rect area = commands[i].transform.applyToRect(commands[i].quad);
    const bool fullScreen = area.size.width >= 375.0f && area.size.height >= 667.0f;
    if (commands[i].color == gameColor) game = i;
    // The game's layer is itself opaque and may fill the screen, so it is ruled out by colour.
    // Commands are drawn in list order, so the higher index lies on top.
    if (fullScreen && commands[i].color.a > 200 && commands[i].color != gameColor) cover = i;
  }
  ASSERT_LT(game, commands.size());
  ASSERT_LT(cover, commands.size()) << "a full-screen, nearly opaque cover";
  EXPECT_GT(cover, game);
  // One frame in, about 2.98 seconds are left, so the text must not simply cut off the fraction.
  EXPECT_EQ(video->getPlayer().getOverlay()->getCountdownText(), "Ends in 3 s");
  // Takes the recording renderer out of the shared Director, so that it does not stay on after
  // this test.
  Director::getInstance().setRenderer(nullptr);
}

}  // namespace
}  // namespace qw::plugin::test
