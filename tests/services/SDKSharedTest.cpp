/*
 * Checks the facade that joins ads, videos, games service, analytics and screenshots. A video
 * request stores the asking screen as the one target; plug-in events come in later frames and
 * reward whichever screen is stored by then. The rewarded plug-in is tried first, then video
 * plug-in A, then B. Tests disable or configure plug-ins before startServices(), and run frames
 * with step() before they check results. Screenshots work the same way: a request returns at once,
 * and the path changes when the capture reports back.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>

#include "engine/Renderer.h"
#include "engine/SdlRenderer.h"
#include "plugins/AnalyticsLog.h"
#include "plugins/DesktopConfiguredAds.h"
#include "plugins/DesktopRewardedVideo.h"
#include "plugins/DesktopVideoA.h"
#include "plugins/DesktopVideoB.h"
#include "services/SDKShared.h"
#include "services/ServicesTestSupport.h"

namespace quizway::test {
namespace {

using qw::plugin::DesktopRewardedVideo;
using qw::plugin::DesktopVideoA;
using qw::plugin::DesktopVideoB;
using qw::plugin::PluginManager;

// --- the event table ---------------------------------------------------------

struct TableRow {
  // One event, the call that raises it, and how many times the target must then be rewarded.
  const char* event;
  std::function<void(SDKShared&)> fire;
  int rewards;
};
void PrintTo(const TableRow& value, std::ostream* out) { *out << value.event; }

class SDKSharedEventTable : public ServicesTest, public ::testing::WithParamInterface<TableRow> {
 protected:
  // The plug-ins are disabled after the base fixture is set up and before the services start,
  // since starting is what loads them.
  void SetUp() override {
    ServicesTest::SetUp();
    // No plug-in at all: only the facade's own reaction is under test.
    for (const std::string& name : PluginManager::getInstance().getRegisteredNames()) {
      PluginManager::getInstance().setDisabled(name);
    }
    startServices();
  }
};

// The parentheses build a list of `rewards` zeros, {0} for one reward and {} for none. Braces
// would make a list of two numbers instead.
TEST_P(SDKSharedEventTable, RewardsTheLatestTarget) {
  SDKShared& services = *SDKShared::getInstance();
  services.showVideoAds(screen.get());
  GetParam().fire(services);
  EXPECT_EQ(screen->calls, std::vector<int>(static_cast<size_t>(GetParam().rewards), 0)) << GetParam().event;
}

// The first line checks the precondition that no earlier test left a target behind. After that
// even the rewarding events must pass without a call.
TEST_P(SDKSharedEventTable, IsIgnoredWhenNoVideoWasEverRequested) {
  ASSERT_EQ(SDKShared::getVideoTarget(), nullptr);
  GetParam().fire(*SDKShared::getInstance());  // must not reach anything
  EXPECT_TRUE(screen->calls.empty());
}

using qw::plugin::StringMap;
using VideoA = qw::plugin::VideoAListener;
using VideoB = qw::plugin::VideoBListener;

// The facade is the listener of A and of B, and the two interfaces share method names such as
// onVideoStarted, so each row casts to the interface it means. Four rows pay: A finished, B viewed
// complete, B finished and code 8. The events called "reward" do not.
INSTANTIATE_TEST_SUITE_P(
    Events, SDKSharedEventTable,
    ::testing::Values(
        TableRow{"A availability",
                 [](SDKShared& s) { static_cast<VideoA&>(s).onVideoAvailabilityChanged({}, true); }, 0},
        TableRow{"A started", [](SDKShared& s) { static_cast<VideoA&>(s).onVideoStarted(StringMap{}); }, 0},
        TableRow{"A reward",
                 [](SDKShared& s) { static_cast<VideoA&>(s).onVideoReward({}, "coins", 1, true); }, 0},
        TableRow{"A finished", [](SDKShared& s) { static_cast<VideoA&>(s).onVideoFinished(StringMap{}); }, 1},
        TableRow{"B cache available",
                 [](SDKShared& s) { static_cast<VideoB&>(s).onVideoCacheAvailable("video"); }, 0},
        TableRow{"B started",
                 [](SDKShared& s) { static_cast<VideoB&>(s).onVideoStarted(std::string("video")); }, 0},
        TableRow{"B viewed complete",
                 [](SDKShared& s) { static_cast<VideoB&>(s).onVideoViewed("video", true); }, 1},
        TableRow{"B viewed incomplete",
                 [](SDKShared& s) { static_cast<VideoB&>(s).onVideoViewed("video", false); }, 0},
        TableRow{"B finished",
                 [](SDKShared& s) { static_cast<VideoB&>(s).onVideoFinished(std::string("video")); }, 1},
        TableRow{"B reward",
                 [](SDKShared& s) { static_cast<VideoB&>(s).onVideoReward(std::string("video")); }, 0},
        TableRow{"rewarded code 8",
                 [](SDKShared&) { AdsHelper::getInstance()->getListener()->onAdsResult(8, "ok"); }, 1},
        TableRow{"rewarded code 2",
                 [](SDKShared&) { AdsHelper::getInstance()->getListener()->onAdsResult(2, "ok"); }, 0}),
    [](const ::testing::TestParamInfo<TableRow>& row) {
      // googletest accepts only letters, digits and underscores in these names, so "A started"
      // becomes "A_started". The names must also stay distinct after that change.
      std::string name = row.param.event;
      // isalnum is undefined for negative values, which a plain char can hold; hence the cast.
      for (char& c : name) c = std::isalnum(static_cast<unsigned char>(c)) ? c : '_';
      return name;
    });

// The flag follows the events in both directions: it is set by the announcement at start-up and
// cleared by the event sent here by hand.
TEST_F(ServicesTest, VideoAAvailabilityEventsSetTheFlag) {
  SDKShared& services = *startServices();
  EXPECT_TRUE(services.isVideoAAvailable()) << "the desktop plug-in A announces a video at start";
  static_cast<qw::plugin::VideoAListener&>(services).onVideoAvailabilityChanged({}, false);
  EXPECT_FALSE(services.isVideoAAvailable());
}

// --- whole videos through the desktop plug-ins -------------------------------

struct VideoScenario {
  // A set of absent plug-ins, the options for plug-in B, and the number of rewards that the whole
  // playback must bring.
  const char* what;
  std::vector<const char*> disabled;
  qw::plugin::StringMap videoB;
  int rewards;
};
void PrintTo(const VideoScenario& value, std::ostream* out) { *out << value.what; }

class SDKSharedVideos : public ServicesTest, public ::testing::WithParamInterface<VideoScenario> {};

// Both the disabling and the options come before startServices(), so that the plug-ins start with
// them. The four frames give the video time to play and its events time to arrive.
TEST_P(SDKSharedVideos, RewardAsThePluginsReport) {
  for (const char* name : GetParam().disabled) PluginManager::getInstance().setDisabled(name);
  PluginManager::getInstance().setPluginOptions("VideoB", GetParam().videoB);
  SDKShared& services = *startServices();
  services.showVideoAds(screen.get());
  step(4);
  EXPECT_EQ(screen->calls, std::vector<int>(static_cast<size_t>(GetParam().rewards), 0)) << GetParam().what;
}

// A video watched to the end in B pays twice, because "viewed complete" and "finished" each
// reward; closed early, only "finished" does. In the fourth scenario nothing is disabled, so the
// rewarded plug-in takes the request and a single code 8 arrives.
INSTANTIATE_TEST_SUITE_P(
    Scenarios, SDKSharedVideos,
    ::testing::Values(VideoScenario{"B watched to the end: viewed complete and finished",
                                    {"AdsUnity", "VideoA"},
                                    {{"mode", "watch"}},
                                    2},
                      VideoScenario{
                          "B closed early: finished only", {"AdsUnity", "VideoA"}, {{"mode", "close"}}, 1},
                      VideoScenario{"B with nothing cached: no event",
                                    {"AdsUnity", "VideoA"},
                                    {{"mode", "watch"}, {"cached", "false"}},
                                    0},
                      VideoScenario{"rewarded plug-in watched: code 8", {}, {{"mode", "watch"}}, 1},
                      VideoScenario{"every video plug-in absent", {"AdsUnity", "VideoA", "VideoB"}, {}, 0}));

// That A and B were passed over is seen from what they still hold: A's flag is set and B's video
// is still cached. A request to either would have used these up.
TEST_F(ServicesTest, RewardedPluginComesFirstWhenItCanShow) {
  SDKShared& services = *startServices();
  ASSERT_TRUE(AdsHelper::getInstance()->canShowAdsUnity());
  services.showVideoAds(screen.get());
  const auto* rewarded = loaded<DesktopRewardedVideo>("AdsUnity");
  // The facade passes all three keys with empty values; they are not left out.
  EXPECT_EQ(rewarded->getLastShowInfo(),
            (qw::plugin::TAdsInfo{{"gamerSid", ""}, {"zoneId", ""}, {"rewardItemKey", ""}}));
  EXPECT_TRUE(services.isVideoAAvailable()) << "A is not used";
  EXPECT_TRUE(loaded<DesktopVideoB>("VideoB")->hasCachedVideo("video")) << "B is not used";
}

// Follows three requests in a row. With "reload" off, A does not announce a new video by itself,
// so the second request has to go to B.
TEST_F(ServicesTest, PluginAIsUsedOnceUntilItReportsAVideoAgain) {
  PluginManager::getInstance().setDisabled("AdsUnity");
  PluginManager::getInstance().setPluginOptions("VideoA", {{"mode", "watch"}, {"reload", "false"}});
  SDKShared& services = *startServices();
  auto* videoA = loaded<DesktopVideoA>("VideoA");
  auto* videoB = loaded<DesktopVideoB>("VideoB");
  ASSERT_TRUE(services.isVideoAAvailable());

  services.showVideoAds(screen.get());
  // Checked before any frame runs: the flag must fall with the request, or a second request made
  // at once would go to A again.
  EXPECT_FALSE(services.isVideoAAvailable()) << "cleared by the request itself";
  EXPECT_TRUE(videoB->hasCachedVideo("video"));
  step(4);
  EXPECT_EQ(screen->calls.size(), 1u) << "A's finished event";

  services.showVideoAds(screen.get());
  EXPECT_FALSE(videoB->hasCachedVideo("video")) << "the second request goes to B";
  step(4);
  // The calls add up over the test: one from A's video and two from B's, "viewed complete" and
  // "finished", make three.
  EXPECT_EQ(screen->calls.size(), 3u) << "B watched: two more";

  videoA->announceAvailability(true);
  // The announcement needs a frame to reach the facade; only then does the next request choose A.
  step();
  services.showVideoAds(screen.get());
  // A's video is taken as soon as it is shown, so its being gone proves that the request went to A
  // and not to B.
  EXPECT_FALSE(videoA->isAvailable()) << "A again once it has reported a video";
}

// There is one target for all videos, not one for each request. The second request replaces it, so
// the events of the video already asked for go to the second screen too.
TEST_F(ServicesTest, LateEventsReachTheScreenThatAskedLast) {
  PluginManager::getInstance().setDisabled("AdsUnity");
  PluginManager::getInstance().setDisabled("VideoA");
  SDKShared& services = *startServices();
  qw::RefPtr<RewardedScreen> second = RewardedScreen::create();
  services.showVideoAds(screen.get());
  services.showVideoAds(second.get());  // before the first video's events arrive
  step(4);
  EXPECT_TRUE(screen->calls.empty());
  EXPECT_EQ(second->calls.size(), 2u);
}

// The facade must not keep the screen alive. Dropping the fixture's reference destroys it, and the
// stored target has to turn null, or the video's late events would call a deleted object.
TEST_F(ServicesTest, AScreenGoneBeforeItsVideoEndsIsNotCalled) {
  PluginManager::getInstance().setDisabled("AdsUnity");
  PluginManager::getInstance().setDisabled("VideoA");
  SDKShared& services = *startServices();
  services.showVideoAds(screen.get());
  screen.reset();  // the screen is replaced while the video plays
  step(4);
  EXPECT_EQ(SDKShared::getVideoTarget(), nullptr);
}

// --- start-up ----------------------------------------------------------------

TEST_F(ServicesTest, StartUpLoadsConfiguresAndLogsIn) {
  // Start-up alone must load the plug-ins, hand each one its settings from the configuration, and
  // complete the log-in; the test makes no further call and runs no frame of its own.
  startServices();
  const EditionConfig& config = EditionConfig::getInstance();
  auto* banner = loaded<qw::plugin::DesktopConfiguredAds>("AdsAdmob");
  ASSERT_NE(banner, nullptr);
  EXPECT_EQ(
      banner->getDeveloperInfo(),
      (qw::plugin::TAdsDeveloperInfo{{"AdmobFullID", config.getFullScreenUnitId()}, {"AdmobBannerID", ""}}));
  auto* rewarded = loaded<DesktopRewardedVideo>("AdsUnity");
  ASSERT_NE(rewarded, nullptr);
  EXPECT_EQ(rewarded->getGameId(), config.getRewardedVideoGameId());
  // Without this the comparison above would also pass if both ids were empty.
  EXPECT_FALSE(config.getRewardedVideoGameId().empty());
  EXPECT_EQ(loaded<qw::plugin::DesktopConfiguredAds>("AdsPartner")->getDeveloperInfo().at("appId"),
            config.getPartnerAppId());
  EXPECT_TRUE(GooglePlayGamesHelper::getInstance()->isLogined());

  std::ifstream log(dataFolder + qw::plugin::AnalyticsLog::kFileName);
  std::string first;
  // Read without a flush, so the session's first record must already be on disk after start-up.
  // Screens and events differ in this: they have to be flushed first, as the next test does.
  std::getline(log, first);
  EXPECT_NE(first.find("\"session-start\""), std::string::npos);
}

// Runs a screen and an event through the facade and looks for them in the text of the log file.
TEST_F(ServicesTest, AnalyticsPassesScreensAndEventsUnchanged) {
  SDKShared& services = *startServices();
  services.logScreen("Game Scene");
  services.logEvent("play", "First Time Level 3", "Level", 3);
  // The cast is to a reference, so a plug-in of another type throws std::bad_cast and fails the
  // test at this place.
  dynamic_cast<qw::plugin::AnalyticsLog&>(
      *qw::plugin::PluginManager::getInstance().getLoadedPlugin("Analytics"))
      .flush();  // screens and events are buffered
  std::ifstream log(dataFolder + qw::plugin::AnalyticsLog::kFileName);
  // The extra parentheses around the first iterator are needed: without them C++ would read this
  // line as the declaration of a function.
  std::string all((std::istreambuf_iterator<char>(log)), std::istreambuf_iterator<char>());
  EXPECT_NE(all.find("\"name\":\"Game Scene\""), std::string::npos);
  // The search relies on the four fields being written side by side in this order. The first
  // argument of logEvent ends up as "category" and the second as "action".
  EXPECT_NE(
      all.find(
          "\"action\":\"First Time Level 3\",\"category\":\"play\",\"kind\":\"event\",\"label\":\"Level\""),
      std::string::npos);
  EXPECT_NE(all.find("\"value\":3"), std::string::npos);
}

// With every plug-in disabled the facade itself must still work: all calls return, all queries
// answer false, and no analytics file is created.
TEST_F(ServicesTest, WithEveryPluginAbsentNothingHappensAndNothingBreaks) {
  for (const std::string& name : PluginManager::getInstance().getRegisteredNames()) {
    PluginManager::getInstance().setDisabled(name);
  }
  SDKShared& services = *startServices();
  services.logScreen("Map");
  services.logEvent("shop", "level 3 Unlock", "level", 3);
  services.showVideoAds(screen.get());
  step(4);
  EXPECT_TRUE(screen->calls.empty());
  EXPECT_FALSE(services.isVideoAAvailable());
  EXPECT_FALSE(AdsHelper::getInstance()->canShowAdsUnity());
  EXPECT_FALSE(GooglePlayGamesHelper::getInstance()->isLogined());
  EXPECT_FALSE(std::filesystem::exists(dataFolder + qw::plugin::AnalyticsLog::kFileName));
  EXPECT_TRUE(logged("plug-in Analytics is disabled"));
}

// --- screenshots -------------------------------------------------------------

class SDKSharedScreenshots : public ServicesTest {
 protected:
  // Replaces the capture function so that the tests need no renderer and can make a capture fail
  // when they want to.
  void SetUp() override {
    ServicesTest::SetUp();
    // Writes a stand-in file and reports at the end of the next frame, as
    // the engine's capture of a drawn frame does.
    SDKShared::setScreenCapture([this](const std::string& fileName, SDKShared::ScreenshotDone done) {
      requested.push_back(fileName);
      const std::string path = dataFolder + fileName;
      // Read when the capture is requested and carried along by value, so changing failNext
      // afterwards does not affect a capture already on its way.
      const bool ok = !failNext;
      if (ok) std::ofstream(path, std::ios::binary) << "jpeg";
      // The file exists at once, but the report waits for the next frame. Tests can therefore act
      // in between, with a second request or by destroying the facade.
      qw::Director::getInstance().getScheduler()->performFunctionInMainThread(
          [done = std::move(done), ok, path] { done(ok, ok ? path : std::string()); });
    });
  }
  // File names in the order the facade asked for them.
  std::vector<std::string> requested;
  bool failNext = false;
};

// The counter starts at 0 and goes up before it is used in a name, so the first file is
// screen1.jpg. When the second capture is done, the first file must have been deleted.
TEST_F(SDKSharedScreenshots, OnlyTheNewestStaysOnDisk) {
  SDKShared& services = *SDKShared::getInstance();
  EXPECT_EQ(services.getScreenshotCounter(), 0);
  EXPECT_TRUE(services.getLastScreenshotPath().empty());

  services.takeScreenshot();
  step();
  EXPECT_EQ(services.getLastScreenshotPath(), dataFolder + "screen1.jpg");
  services.takeScreenshot();
  step();
  EXPECT_EQ(requested, (std::vector<std::string>{"screen1.jpg", "screen2.jpg"}));
  EXPECT_EQ(services.getScreenshotCounter(), 2);
  EXPECT_EQ(services.getLastScreenshotPath(), dataFolder + "screen2.jpg");
  EXPECT_FALSE(std::filesystem::exists(dataFolder + "screen1.jpg"));
  EXPECT_TRUE(std::filesystem::exists(dataFolder + "screen2.jpg"));
}

// At the second request no finished path is known yet, so deleting the last known file at that
// moment would miss screen1.jpg. It has to be removed when the reports come in.
TEST_F(SDKSharedScreenshots, OverlappingCapturesStillLeaveOnlyTheNewest) {
  SDKShared& services = *SDKShared::getInstance();
  services.takeScreenshot();
  services.takeScreenshot();  // before the first one is saved
  step();
  EXPECT_EQ(services.getLastScreenshotPath(), dataFolder + "screen2.jpg");
  EXPECT_FALSE(std::filesystem::exists(dataFolder + "screen1.jpg"));
}

// The old file is deleted although its replacement never arrives, so getLastScreenshotPath() can
// name a file that no longer exists. The failed try counts as well, which brings the counter to 2.
TEST_F(SDKSharedScreenshots, AFailedCaptureKeepsThePathButTheOldFileIsGone) {
  SDKShared& services = *SDKShared::getInstance();
  services.takeScreenshot();
  step();
  failNext = true;
  services.takeScreenshot();
  step();
  EXPECT_EQ(services.getScreenshotCounter(), 2);
  EXPECT_EQ(services.getLastScreenshotPath(), dataFolder + "screen1.jpg");
  EXPECT_FALSE(std::filesystem::exists(dataFolder + "screen1.jpg"));
}

// The report still waits in the scheduler when the facade is destroyed, so it must notice that its
// receiver is gone. The next getInstance() builds a new facade with its counter at 0.
TEST_F(SDKSharedScreenshots, ACaptureFinishingAfterTheFacadeIsGoneIsDropped) {
  SDKShared::getInstance()->takeScreenshot();
  SDKShared::destroyInstance();
  step();  // must not touch the destroyed facade
  EXPECT_EQ(SDKShared::getInstance()->getScreenshotCounter(), 0) << "a new process-wide facade";
}

// The engine's own capture: the renderer writes the next frame it draws.
class SDKSharedEngineCapture : public ServicesTest {
 protected:
  // The director outlives the test, so the renderer is taken away here; otherwise later tests
  // would start with it still in place.
  void TearDown() override {
    qw::Director::getInstance().setRenderer(nullptr);
    ServicesTest::TearDown();
  }
};

// The same behaviour as with the replaced capture, but with real pixels. Where no software
// renderer can be made the test is skipped and not failed.
TEST_F(SDKSharedEngineCapture, WritesTheNextFrameIntoTheWritableFolder) {
  std::unique_ptr<qw::SdlRenderer> renderer = qw::SdlRenderer::createSoftware(375, 667);
  if (!renderer) GTEST_SKIP() << "no software renderer";
  // The move hands ownership to the director, and `renderer` is null from here on.
  qw::Director::getInstance().setRenderer(std::move(renderer));
  SDKShared& services = *SDKShared::getInstance();
  services.takeScreenshot();
  EXPECT_TRUE(services.getLastScreenshotPath().empty()) << "written when the frame is drawn";
  step();
  EXPECT_EQ(services.getLastScreenshotPath(), dataFolder + "screen1.jpg");
  // A file may be created and stay empty, so its size is checked and not just its presence.
  EXPECT_GT(std::filesystem::file_size(dataFolder + "screen1.jpg"), 0u);
  services.takeScreenshot();
  step();
  EXPECT_FALSE(std::filesystem::exists(dataFolder + "screen1.jpg"));
  EXPECT_TRUE(std::filesystem::exists(dataFolder + "screen2.jpg"));
}

// Two ways to fail: no renderer at all, and one that only records draw calls. The counter rises
// even for a failed try, but no path may be set and no file left behind.
TEST_F(SDKSharedEngineCapture, WithoutPixelsTheCaptureFails) {
  SDKShared& services = *SDKShared::getInstance();
  services.takeScreenshot();  // no renderer at all
  EXPECT_EQ(services.getScreenshotCounter(), 1);
  qw::Director::getInstance().setRenderer(std::make_unique<qw::DrawListRenderer>());
  services.takeScreenshot();  // a renderer that draws no pixels
  step();
  EXPECT_TRUE(services.getLastScreenshotPath().empty());
  EXPECT_FALSE(std::filesystem::exists(dataFolder + "screen2.jpg"));
}

}  // namespace
}  // namespace quizway::test
