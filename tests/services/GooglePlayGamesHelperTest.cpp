/*
 * Checks the games-service wrapper against a local service that keeps scores and achievements
 * where the tests can read them. The plug-in must be loaded before the log-in is requested, and
 * the log-in counts only after the service has answered and a frame has run. Once logged in, calls
 * made on the wrapper are checked by what the service stored or by the overlay it opened over the
 * scene.
 */
#include <gtest/gtest.h>

#include "plugins/LocalGamesService.h"
#include "plugins/ServiceOverlay.h"
#include "services/GooglePlayGamesHelper.h"
#include "services/ServicesTestSupport.h"

namespace quizway::test {
namespace {

class GooglePlayGamesHelperTest : public ServicesTest {
 protected:
  // Waiting for the service is not enough: its answer reaches the wrapper during a frame, so
  // without the step() the wrapper would still count as logged out.
  GooglePlayGamesHelper* loggedIn() {
    GooglePlayGamesHelper* games = GooglePlayGamesHelper::getInstance();
    games->loadPlugin();
    games->login();
    service()->waitForLogin();
    step();
    return games;
  }
  static qw::plugin::LocalGamesService* service() {
    return loaded<qw::plugin::LocalGamesService>("GooglePlayGames");
  }
};

// Watches the same steps as loggedIn() one by one, so that a wrapper which sets its flag on the
// request itself is caught.
TEST_F(GooglePlayGamesHelperTest, ALogInRequestTurnsTrueOnlyWhenTheServiceReports) {
  GooglePlayGamesHelper* games = GooglePlayGamesHelper::getInstance();
  games->loadPlugin();
  EXPECT_FALSE(games->isLogined());
  games->login();
  EXPECT_FALSE(games->isLogined()) << "a button press only requests the log-in";
  service()->waitForLogin();
  step();
  EXPECT_TRUE(games->isLogined());
}

TEST_F(GooglePlayGamesHelperTest, ScoresGoAsFloatsEvenWhenWhole) {
  GooglePlayGamesHelper* games = loggedIn();
  // The service refuses a score of any other type; a stored score proves the type.
  games->submitScore("stars", 17);
  games->submitScore("stars-ar", 17.5f);
  const auto boards = service()->getLeaderboards();
  ASSERT_EQ(boards.size(), 2u);
  EXPECT_DOUBLE_EQ(boards[0].bestScore, 17.0);
  // 17.5 has an exact float value, so it survives the way to double unchanged. A score such as
  // 17.1 would fail this comparison.
  EXPECT_DOUBLE_EQ(boards[1].bestScore, 17.5);
}

TEST_F(GooglePlayGamesHelperTest, IdsPassThroughUnchanged) {
  GooglePlayGamesHelper* games = loggedIn();
  // The space, the slash and the non-ASCII letter would show any trimming, escaping or re-encoding
  // on the way.
  const std::string id = "CgkI-odd id/with ümlauts";
  games->unlockAchievement(id);
  ASSERT_EQ(service()->getAchievements().size(), 1u);
  EXPECT_EQ(service()->getAchievements()[0].achievementId, id);
}

TEST_F(GooglePlayGamesHelperTest, TheServiceScreensOpenOverTheGame) {
  GooglePlayGamesHelper* games = loggedIn();
  games->submitScore("stars", 30.0f);
  games->showLeaderboard("stars");
  qw::plugin::ServiceOverlay* overlay = nullptr;
  for (qw::Node* child : scene->getChildren()) {
    if (auto* found = dynamic_cast<qw::plugin::ServiceOverlay*>(child)) overlay = found;
  }
  ASSERT_NE(overlay, nullptr);
  ASSERT_EQ(overlay->getContent().lines.size(), 1u);
  // rfind with position 0 can match only at the start, so this is a "begins with" test; whatever
  // follows the score in the line is left open.
  EXPECT_EQ(overlay->getContent().lines[0].rfind("stars  best 30", 0), 0u);
  // Closed before the next screen opens, so that the count of one below stands for the
  // achievements alone.
  overlay->close();
  games->showAchievements();
  EXPECT_EQ(overlayCount(), 1u);
}

// Disabled before loading, so the handle stays null and every call has to cope with that. No
// overlay may open and no log-in may be reported.
TEST_F(GooglePlayGamesHelperTest, WithThePluginMissingEverythingIsANoOp) {
  qw::plugin::PluginManager::getInstance().setDisabled("GooglePlayGames");
  GooglePlayGamesHelper* games = GooglePlayGamesHelper::getInstance();
  games->loadPlugin();
  EXPECT_EQ(games->getPlugin(), nullptr);
  games->login();
  games->submitScore("stars", 3.0f);
  games->unlockAchievement("a");
  games->showAchievements();
  games->showLeaderboard("stars");
  step();
  EXPECT_FALSE(games->isLogined());
  EXPECT_EQ(overlayCount(), 0u);
}

}  // namespace
}  // namespace quizway::test
