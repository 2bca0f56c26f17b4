/*
 * Checks the ads wrapper from loading its plug-ins to paying the reward for a watched video.
 * Loading and playing take frames, so the tests call step() before they look at results that
 * arrive later. A reward travels from the plug-in to the wrapper's listener and from there to the
 * target set on it, here the fixture's screen, which records each call in `calls`. Result code 8
 * is the one that pays.
 */
#include <gtest/gtest.h>

#include "plugins/DesktopRewardedVideo.h"
#include "services/AdsHelper.h"
#include "services/ServicesTestSupport.h"

namespace quizway::test {
namespace {

class AdsHelperTest : public ServicesTest {
 protected:
  // The wrapper with its plug-ins loaded and the frame that finishes loading run.
  static AdsHelper* loadedAds() {
    AdsHelper* ads = AdsHelper::getInstance();
    ads->loadPlugin();
    step();
    return ads;
  }
};

// Loading attaches the listener to the rewarded plug-in but leaves its target null; whoever wants
// the reward must set the target separately.
TEST_F(AdsHelperTest, LoadingRegistersTheListenerAndLoadsTheConfiguredGame) {
  AdsHelper* ads = AdsHelper::getInstance();
  EXPECT_EQ(ads->getListener(), nullptr);
  ads->loadPlugin();
  ASSERT_NE(ads->getListener(), nullptr);
  EXPECT_EQ(ads->getListener()->getTarget(), nullptr);
  ASSERT_NE(ads->getRewardedPlugin(), nullptr);
  EXPECT_EQ(ads->getRewardedPlugin()->getAdsListener(), ads->getListener());
  EXPECT_FALSE(ads->canShowAdsUnity()) << "loading takes until the next frame";
  step();
  EXPECT_TRUE(ads->canShowAdsUnity());
}

// Each argument must land under its own key: "sid" under gamerSid, "zone" under zoneId and "item"
// under rewardItemKey. Distinct values make a swap show up.
TEST_F(AdsHelperTest, ShowsWithTheInfoMapAtPositionZero) {
  AdsHelper* ads = loadedAds();
  ads->showAdsUnity("sid", "zone", "item");
  auto* rewarded = loaded<qw::plugin::DesktopRewardedVideo>("AdsUnity");
  EXPECT_EQ(rewarded->getLastShowInfo(),
            (qw::plugin::TAdsInfo{{"gamerSid", "sid"}, {"zoneId", "zone"}, {"rewardItemKey", "item"}}));
}

class AdsResultCodes : public AdsHelperTest, public ::testing::WithParamInterface<int> {};

// The listener is used on its own, without any plug-in. Code 8 must leave exactly one call with
// the argument 0, while its neighbours 7 and 9 leave none; the log line is expected either way.
TEST_P(AdsResultCodes, OnlyCodeEightRewardsAndEveryCodeIsLogged) {
  MyAdsListener listener;
  listener.setTarget(screen.get());
  const int code = GetParam();
  listener.onAdsResult(code, "any message");
  EXPECT_EQ(screen->calls, code == 8 ? std::vector<int>{0} : std::vector<int>{});
  EXPECT_TRUE(logged("OnAdsResult, code : " + std::to_string(code) + ", msg : any message"));
}

INSTANTIATE_TEST_SUITE_P(Codes, AdsResultCodes, ::testing::Values(0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 100, -1));

// A result can arrive before anyone has set a target. It must still be logged, and the null target
// must not be called.
TEST_F(AdsHelperTest, CodeEightWithoutATargetIsIgnored) {
  MyAdsListener listener;
  listener.onAdsResult(8, "watched");
  EXPECT_TRUE(logged("OnAdsResult, code : 8, msg : watched"));
}

// Plug-ins are disabled before loadPlugin, since that is where the wrapper obtains its handles.
// The later calls pass if they get through with null handles.
TEST_F(AdsHelperTest, AbsentPluginsLeaveNullHandlesAndDoNothing) {
  qw::plugin::PluginManager::getInstance().setDisabled("AdsAdmob");
  qw::plugin::PluginManager::getInstance().setDisabled("AdsUnity");
  AdsHelper* ads = AdsHelper::getInstance();
  ads->loadPlugin();
  EXPECT_EQ(ads->getBannerPlugin(), nullptr);
  EXPECT_EQ(ads->getRewardedPlugin(), nullptr);
  ASSERT_NE(ads->getListener(), nullptr) << "the facade still hands it the target";
  ads->loadAdsUnity("game");
  ads->showAdsUnity("", "", "");
  step();
  EXPECT_FALSE(ads->canShowAdsUnity());
}

// The whole path in one go: the plug-in plays over three frames, reports code 8 to the registered
// listener, and the listener calls the screen.
TEST_F(AdsHelperTest, AVideoWatchedThroughThePluginRewardsTheTarget) {
  AdsHelper* ads = loadedAds();
  ads->getListener()->setTarget(screen.get());
  ads->showAdsUnity("", "", "");
  step(3);
  EXPECT_EQ(screen->calls, std::vector<int>{0});
  EXPECT_TRUE(logged("OnAdsResult, code : 8, msg : video watched to the end"));
}

}  // namespace
}  // namespace quizway::test
