/*
 * Runs the local games service as the game does, by calling its functions by name, and checks
 * log-in, record keeping and the screens. A log-in has three stages: login starts a worker, the
 * worker posts its outcome, and the next frame delivers it to the plug-in and its listener. Tests
 * therefore go through login, waitForLogin and step in that order before they expect a logged-in
 * player. Scores and unlocks are queued for a writer thread, so several tests check that reads,
 * log-out and unloading wait for that queue.
 */
#include <gtest/gtest.h>

#include <memory>
#include <optional>

#include "plugins/LocalGamesService.h"
#include "plugins/PluginTestSupport.h"
#include "plugins/ServiceOverlay.h"

namespace qw::plugin::test {
namespace {

// Keeps the result codes in the order they arrive and drops the message, so an empty list means
// that no outcome was reported at all.
struct ActionLog : UserActionListener {
  void onActionResult(int code, const std::string&) override { codes.push_back(code); }
  std::vector<int> codes;
};

class LocalGamesServiceTest : public PluginTest {
 protected:
  LocalGamesService* service(StringMap options = {}) {
    // emplace leaves an existing key alone, so a test that passes its own loginDelay keeps it and
    // the others log in without a delay.
    options.emplace("loginDelay", "0");
    LocalGamesService* plugin = load<LocalGamesService>("GooglePlayGames", std::move(options));
    plugin->setActionListener(&actions);
    return plugin;
  }
  LocalGamesService* loggedInService() {
    LocalGamesService* plugin = service();
    plugin->login();
    plugin->waitForLogin();
    // waitForLogin only brings the outcome as far as the queue; without this frame the plug-in
    // would still count as logged out.
    step();
    return plugin;
  }
  // Finds the first service screen among the scene's direct children. Null means that none is
  // open, which the tests use to check both refusal and closing.
  ServiceOverlay* shownOverlay() const {
    for (Node* child : scene->getChildren()) {
      if (auto* overlay = dynamic_cast<ServiceOverlay*>(child)) return overlay;
    }
    return nullptr;
  }
  ActionLog actions;
};

TEST_F(LocalGamesServiceTest, LogInIsAsynchronousAndReportedOnTheMainThread) {
  LocalGamesService* plugin = service();
  plugin->login();
  EXPECT_FALSE(plugin->callBoolFuncWithParam("isLogined"));
  plugin->waitForLogin();
  EXPECT_FALSE(plugin->callBoolFuncWithParam("isLogined")) << "only once the service has reported it";
  step();
  EXPECT_TRUE(plugin->callBoolFuncWithParam("isLogined"));
  EXPECT_EQ(actions.codes, std::vector<int>{kLoginSucceed});
  EXPECT_EQ(plugin->getDatabasePath(), dataFolder + GamesServiceStore::kFileName);
}

TEST_F(LocalGamesServiceTest, ARefusedLogInLeavesThePlayerLoggedOut) {
  LocalGamesService* plugin = service({{"refuseLogin", "true"}});
  plugin->login();
  plugin->waitForLogin();
  step();
  EXPECT_FALSE(plugin->callBoolFuncWithParam("isLogined"));
  EXPECT_EQ(actions.codes, std::vector<int>{kLoginFailed});
  plugin->callFuncWithParam("submitScore", {std::string("stars"), 3.0f});
  // A score sent while logged out is dropped rather than kept for later, and the message shows it
  // without decimals: 3.0f reads as 3.
  EXPECT_TRUE(logged("not signed in; score 3 for 'stars' dropped"));
}

TEST_F(LocalGamesServiceTest, ScoresAndUnlocksAreKept) {
  LocalGamesService* plugin = loggedInService();
  plugin->callFuncWithParam("submitScore", {std::string("stars"), 17.0f});
  plugin->callFuncWithParam("unlockAchievement", {std::string("char-1")});
  ASSERT_EQ(plugin->getLeaderboards().size(), 1u);
  EXPECT_DOUBLE_EQ(plugin->getLeaderboards()[0].bestScore, 17.0);
  ASSERT_EQ(plugin->getAchievements().size(), 1u);
  EXPECT_EQ(plugin->getAchievements()[0].achievementId, "char-1");
}

// Writes leave the frame for the service's writer thread; a read right after
// them, a log-out and the service's end must still see every one, in order.
TEST_F(LocalGamesServiceTest, QueuedWritesAreReadBackAfterEachSubmission) {
  LocalGamesService* plugin = loggedInService();
  for (int i = 1; i <= 50; ++i) {
    // The scores run 1 to 6, then 0, and repeat. The best therefore equals i up to the sixth round
    // and stays 6 from then on, for example when round 7 sends 0.
    plugin->callFuncWithParam("submitScore", {std::string("stars"), static_cast<float>(i % 7)});
    // The unlocks rotate over three ids, so no single record counts them all; only the sum of the
    // reports over the records equals i.
    plugin->callFuncWithParam("unlockAchievement", {std::string("char-") + std::to_string(i % 3)});
    const std::vector<LeaderboardRecord> boards = plugin->getLeaderboards();
    ASSERT_EQ(boards.size(), 1u);
    ASSERT_EQ(boards[0].submissions, i) << "a read waits for the writes queued before it";
    EXPECT_DOUBLE_EQ(boards[0].bestScore, i < 6 ? i : 6.0);
    int64_t reports = 0;
    for (const AchievementRecord& record : plugin->getAchievements()) reports += record.reports;
    ASSERT_EQ(reports, i);
  }
}

TEST_F(LocalGamesServiceTest, QueuedWritesReachTheFileOnLogOutAndOnUnload) {
  struct Case {
    const char* name;
    bool logOut;  // else the plug-in is unloaded, as at the process's end
  };
  for (const Case& c : {Case{"log-out", true}, Case{"unload", false}}) {
    SCOPED_TRACE(c.name);
    // Each case writes to its own file, so the counts of the first cannot make up for writes lost
    // in the second.
    const std::string path = dataFolder + c.name + ".sqlite";
    LocalGamesService* plugin = service({{"file", path}});
    plugin->login();
    plugin->waitForLogin();
    step();
    ASSERT_TRUE(plugin->isLoggedIn());
    // Sends 0 to 199 without a read in between, which would wait for the queue. A lost write shows
    // as fewer than 200 submissions, and a lost last one also as a best below 199.
    for (int i = 0; i < 200; ++i) plugin->callFuncWithParam("submitScore", {std::string("level"), 1.0f * i});
    plugin->callFuncWithParam("unlockAchievement", {std::string("last")});
    // Unloading destroys the plug-in, so the pointer must not be used after the else branch.
    if (c.logOut)
      plugin->logout();
    else
      PluginManager::getInstance().unloadPlugin("GooglePlayGames");

    // A second store opened on the same path sees what is in the file, not what the plug-in may
    // still hold in memory.
    const std::unique_ptr<GamesServiceStore> store = GamesServiceStore::open(path);
    ASSERT_NE(store, nullptr);
    const std::optional<LeaderboardRecord> board = store->leaderboard("level");
    ASSERT_TRUE(board.has_value());
    EXPECT_EQ(board->submissions, 200);
    EXPECT_DOUBLE_EQ(board->bestScore, 199.0);
    ASSERT_EQ(store->achievements().size(), 1u);
    EXPECT_EQ(store->achievements()[0].achievementId, "last");
    // loadPlugin hands back an instance that is already loaded, so without this the next case
    // would go on with the logged-out plug-in instead of a new one.
    if (c.logOut) PluginManager::getInstance().unloadPlugin("GooglePlayGames");
  }
}

TEST_F(LocalGamesServiceTest, AScoreSentAsAnIntegerIsRefused) {
  LocalGamesService* plugin = loggedInService();
  // The literal 17 makes an int parameter, and parameters are matched by exact type without
  // conversion. The game has to send 17.0f.
  plugin->callFuncWithParam("submitScore", {std::string("stars"), 17});
  EXPECT_TRUE(plugin->getLeaderboards().empty());
  EXPECT_TRUE(logged("\"submitScore\" takes (string, float), called with (string, int)"));
}

TEST_F(LocalGamesServiceTest, ScreensListTheRecordsOverTheGame) {
  LocalGamesService* plugin = loggedInService();
  plugin->callFuncWithParam("unlockAchievement", {std::string("char-1")});
  plugin->callFuncWithParam("showAchievements");
  ServiceOverlay* overlay = shownOverlay();
  ASSERT_NE(overlay, nullptr);
  EXPECT_EQ(overlay->getContent().title, "Achievements");
  ASSERT_EQ(overlay->getContent().lines.size(), 1u);
  // rfind from position 0 is a test for a prefix. The date after it is the day of the run, so it
  // is left out of the comparison.
  EXPECT_EQ(overlay->getContent().lines[0].rfind("char-1  unlocked ", 0), 0u);

  const Rect box = overlay->getCloseBoxRect();
  // A tap is a Began and an Ended with the same touch id at the same point. Both are only queued
  // here, and the step below delivers them.
  Director::getInstance().queueTouch(TouchPhase::Began, 1, {box.getMidX(), box.getMidY()});
  Director::getInstance().queueTouch(TouchPhase::Ended, 1, {box.getMidX(), box.getMidY()});
  step();
  EXPECT_EQ(shownOverlay(), nullptr);

  plugin->callFuncWithParam("submitScore", {std::string("stars"), 12.5f});
  plugin->callFuncWithParam("showLeaderboard", {std::string("stars")});
  ASSERT_NE(shownOverlay(), nullptr);
  EXPECT_EQ(shownOverlay()->getContent().title, "Leaderboard");
}

TEST_F(LocalGamesServiceTest, ScreensNeedALogIn) {
  LocalGamesService* plugin = service();
  plugin->callFuncWithParam("showAchievements");
  plugin->callFuncWithParam("showLeaderboard", {std::string("stars")});
  EXPECT_EQ(shownOverlay(), nullptr);
  EXPECT_TRUE(logged("not signed in; achievements not shown"));
}

TEST_F(LocalGamesServiceTest, ALogOutBeforeTheOutcomeArrivesWins) {
  LocalGamesService* plugin = service();
  plugin->login();
  plugin->waitForLogin();  // the outcome is posted but not yet delivered
  plugin->logout();
  // The frames give the posted outcome every chance to arrive. It must neither log the player in
  // again nor reach the listener.
  step(2);
  EXPECT_FALSE(plugin->isLoggedIn());
  EXPECT_TRUE(actions.codes.empty());
}

TEST_F(LocalGamesServiceTest, UnloadingDuringASlowLogInDoesNotWaitForIt) {
  LocalGamesService* plugin = service();
  // Replaces the zero delay set by service(), and has to come before login so that the worker
  // starts with the long one.
  plugin->configure({{"loginDelay", "30"}});
  plugin->login();
  PluginManager::getInstance().unloadPlugin("GooglePlayGames");  // joins a cancelled worker at once
  // The plug-in is gone by now, so only the listener can show an outcome that was delivered too
  // late.
  step(2);
  EXPECT_TRUE(actions.codes.empty());
}

}  // namespace
}  // namespace qw::plugin::test
