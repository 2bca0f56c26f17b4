// The result screen's rules as one table: what a play's end writes to the
// store and what the screen offers afterwards.

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <string>
#include <utility>

#include "engine/Label.h"
#include "plugins/LocalGamesService.h"
#include "plugins/PluginManager.h"
#include "screens/PlayTestSupport.h"
#include "services/EditionConfig.h"
#include "skeleton/SkeletonAnimation.h"
#include "skeleton/SkeletonData.h"

namespace quizway::test {
namespace {

// One row of the table: the state before the play, how it ended, and what must hold afterwards.
// Rows are filled by position, so a new field has to go into each row at the same place. A level
// is new when it is one above yourLevel: winning 4 after 3 moves yourLevel up and pays one gem,
// while winning 2 with yourLevel at 5 does neither.
struct ResultCase {
  const char* what;
  int level;
  int yourLevel;    // stored before the play
  int storedStars;  // for the level, before the play
  bool won;
  bool timeout;
  // With T as the unit, a row need not know the level's timer. The star limits are then about
  // 0.556 and 0.455, so 0.6 earns three stars, 0.5 two and 0.1 one.
  double bonusPerAnswer;  // banked seconds per counted answer, in units of T
  int expectYourLevel;
  int expectGems;    // gems won
  // Stored and shown differ on a replay: a slow win shows one star but leaves the three stored
  // before in place.
  int expectStored;  // stars stored afterwards
  int expectShown;   // stars the screen shows (0 after a loss)
  bool expectReport;
};

class ResultRules : public PlayTest, public ::testing::WithParamInterface<ResultCase> {};

// Sets up the end of a play by hand, without playing it, and lets the screen settle it. The stored
// values are written before createScene(), as the outcome depends on what was there before the
// play.
TEST_P(ResultRules, SettleThePlay) {
  const ResultCase& c = GetParam();
  store().setIntegerForKey(progress::kYourLevel, c.yourLevel);
  store().setIntegerForKey(progress::starsForLevel(c.level), c.storedStars);
  const int gems = store().getIntegerForKey(progress::kGems);
  data().currentLevel = c.level;
  data().newLevel();
  data().newRound(nullptr);
  data().levelWon = c.won;
  data().endedByTimeout = c.timeout;
  // A win counts one answer more than the target, which tells the real count from the shown one:
  // with a target of 10 the count is 11, the high score must be 11 and the label must read 10/10.
  data().correctCount = c.won ? data().targetScore + 1 : 3;
  const double t = static_cast<double>(data().timerMultiplier) * 2.7;
  // The stars depend on the bonus per counted answer, so the total is scaled by the count. With T
  // = 2.7, 11 answers and 0.6 the total is 17.82, or 1.62 an answer, which is above 2.7 / 1.8 =
  // 1.5 and gives three stars.
  data().bonusTime = static_cast<float>(c.bonusPerAnswer * t * data().correctCount);

  Result* result = Result::createScene();
  ASSERT_NE(result, nullptr);
  qw::Director::getInstance().replaceScene(result);
  step(2);
  EXPECT_EQ(store().getIntegerForKey(progress::kYourLevel), c.expectYourLevel) << c.what;
  EXPECT_EQ(store().getIntegerForKey(progress::kGems), gems + c.expectGems) << c.what;
  EXPECT_EQ(store().getIntegerForKey(progress::starsForLevel(c.level)), c.expectStored) << c.what;
  EXPECT_EQ(result->getStars(), c.expectShown) << c.what;
  EXPECT_EQ(result->hasReportButton(), c.expectReport) << c.what;
  EXPECT_EQ(result->getButton("Next") != nullptr, c.won) << c.what;
  EXPECT_NE(result->getButton("restart"), nullptr);
  // Holds for the lost rows too: a play that ended on 3 answers still writes 3.
  EXPECT_EQ(store().getIntegerForKey(progress::kHighScore), data().correctCount) << c.what;
  // After a win the count shows the target twice.
  const std::string target = std::to_string(data().targetScore);
  if (c.won) {
    EXPECT_EQ(result->getCountLabel()->getString(), target + "/" + target) << c.what;
  }
  // Both rows of level eleven, won and lost, must show this text.
  if (c.level == 11) {
    EXPECT_EQ(result->getExplanationLabel()->getString(), data().getTextName("TextQWrong"));
  }
  // The gem flies in 1.5 s later only for a new level.
  stepSeconds(1.6f);
  EXPECT_EQ(result->getUINode()->getChildByName(Result::kGemName) != nullptr, c.expectGems > 0) << c.what;
}

// Thresholds: three stars above T / 1.8 a counted answer, two above T / 2.2.
INSTANTIATE_TEST_SUITE_P(
    Table, ResultRules,
    ::testing::Values(
        ResultCase{"new level, fast", 4, 3, 0, true, false, 0.6, 4, 1, 3, 3, false},
        ResultCase{"new level, medium", 4, 3, 0, true, false, 0.5, 4, 1, 2, 2, false},
        ResultCase{"new level, slow", 4, 3, 0, true, false, 0.1, 4, 1, 1, 1, false},
        ResultCase{"just under three stars", 4, 3, 0, true, false, 1.0 / 1.8 - 0.01, 4, 1, 2, 2, false},
        ResultCase{"replay keeps the better rating", 2, 5, 3, true, false, 0.1, 5, 0, 3, 1, false},
        ResultCase{"replay raises the rating", 2, 5, 1, true, false, 0.6, 5, 0, 3, 3, false},
        ResultCase{"lost by a wrong answer", 4, 3, 0, false, false, 0.0, 3, 0, 0, 0, true},
        ResultCase{"lost by the clock", 4, 3, 0, false, true, 0.0, 3, 0, 0, 0, false},
        ResultCase{"level eleven lost", 11, 10, 0, false, false, 0.0, 10, 0, 0, 0, true},
        ResultCase{"level eleven won", 11, 10, 0, true, false, 0.6, 11, 1, 3, 3, false}),
    [](const ::testing::TestParamInfo<ResultCase>& param) {
      // gtest takes only letters, digits and underscores in a test name, so "new level, fast"
      // becomes newlevelfast. Two rows whose texts differ only in spaces or signs would get the
      // same name, which gtest refuses.
      std::string name;
      for (const char* c = param.param.what; *c; ++c)
        if (std::isalnum(static_cast<unsigned char>(*c))) name += *c;
      return name;
    });

// Plays a win against the local games service. The games helper and the plugin manager are single
// instances that outlive a test, so they are cleared before and after each one; otherwise a
// sign-in could carry over into the next test.
class ResultLeaderboard : public PlayTest {
 protected:
  void SetUp() override {
    PlayTest::SetUp();
    qw::plugin::PluginManager& plugins = qw::plugin::PluginManager::getInstance();
    plugins.reset();
    plugins.setPluginOptions("GooglePlayGames", {{"loginDelay", "0"}});
    GooglePlayGamesHelper::destroyInstance();
    EditionConfig::reload();
  }
  void TearDown() override {
    GooglePlayGamesHelper::destroyInstance();
    qw::plugin::PluginManager::getInstance().reset();
    PlayTest::TearDown();
  }
  // Returns null when the loaded plugin is not the local service, so callers assert on it before
  // use. One frame runs after the wait, and only then do the tests ask isLogined().
  static qw::plugin::LocalGamesService* signIn() {
    GooglePlayGamesHelper* games = GooglePlayGamesHelper::getInstance();
    games->loadPlugin();
    games->login();
    auto* service = dynamic_cast<qw::plugin::LocalGamesService*>(
        qw::plugin::PluginManager::getInstance().getLoadedPlugin("GooglePlayGames"));
    if (service) service->waitForLogin();
    step();
    return service;
  }
  // Wins level 3 as a new level, fast enough for three stars, after two
  // and three stars on levels 1 and 2.
  static void winLevelThree() {
    // Going back to 2 makes level 3 new again on a second call. The three stars stored by the
    // first call stay, yet the total is still 2 + 3 + 3 = 8, as the same rating replaces itself
    // and is not added.
    store().setIntegerForKey(progress::kYourLevel, 2);
    store().setIntegerForKey(progress::starsForLevel(1), 2);
    store().setIntegerForKey(progress::starsForLevel(2), 3);
    data().currentLevel = 3;
    data().newLevel();
    data().levelWon = true;
    data().correctCount = data().targetScore + 1;
    // 0.9 T a counted answer lies well above the three-star limit of about 0.556 T.
    data().bonusTime = static_cast<float>(data().timerMultiplier * 2.7 * 0.9 * data().correctCount);
    qw::Director::getInstance().replaceScene(Result::createScene());
    step(2);
  }
};

TEST_F(ResultLeaderboard, TheStarTotalWithThisWinGoesToTheBoardOfTheLanguage) {
  const std::string arabicBoard = EditionConfig::getInstance().getLeaderboardId(DataShared::kArabic);
  // Taken for English but expected for the Turkish play below: the two share one board, and Arabic
  // has its own.
  const std::string otherBoard = EditionConfig::getInstance().getLeaderboardId(DataShared::kEnglish);
  ASSERT_NE(arabicBoard, otherBoard);
  qw::plugin::LocalGamesService* service = signIn();
  ASSERT_NE(service, nullptr);
  ASSERT_TRUE(GooglePlayGamesHelper::getInstance()->isLogined());

  data().language = DataShared::kArabic;
  winLevelThree();
  std::vector<qw::plugin::LeaderboardRecord> boards = service->getLeaderboards();
  ASSERT_EQ(boards.size(), 1u);
  EXPECT_EQ(boards[0].leaderboardId, arabicBoard);
  EXPECT_DOUBLE_EQ(boards[0].bestScore, 2 + 3 + 3);  // this win's three stars count at once

  data().language = DataShared::kTurkish;
  winLevelThree();
  boards = service->getLeaderboards();
  // The Arabic board stays beside the new one. The check relies on no order and searches by id;
  // the scores are small whole numbers, which a double holds exactly, so == is enough.
  ASSERT_EQ(boards.size(), 2u);
  const bool otherSent = std::any_of(boards.begin(), boards.end(), [&otherBoard](const auto& board) {
    return board.leaderboardId == otherBoard && board.bestScore == 2 + 3 + 3;
  });
  EXPECT_TRUE(otherSent);
}

TEST_F(ResultLeaderboard, NothingIsSentWithoutASignedInPlayer) {
  GooglePlayGamesHelper::getInstance()->loadPlugin();  // loaded, never signed in
  auto* service = dynamic_cast<qw::plugin::LocalGamesService*>(
      qw::plugin::PluginManager::getInstance().getLoadedPlugin("GooglePlayGames"));
  ASSERT_NE(service, nullptr);
  winLevelThree();
  EXPECT_TRUE(service->getLeaderboards().empty());
  // The stars are stored whether or not the total can be sent.
  EXPECT_EQ(store().getIntegerForKey(progress::starsForLevel(3)), 3);
}

TEST_F(PlayTest, ResultButtonsLeadOnReplayNextLevelAndMap) {
  struct Way {
    const char* button;
    int level;  // the level the game is on afterwards
    bool toGame;
  };
  for (const Way& way : {Way{"restart", 6, true}, Way{"Next", 7, false}, Way{"back2", 6, false}}) {
    data().currentLevel = 6;
    // Each pass sets up the won play on level 6 again, since "Next" leaves the game on level 7.
    data().newLevel();
    data().levelWon = true;
    data().correctCount = data().targetScore + 1;
    Result* result = Result::createScene();
    qw::Director::getInstance().replaceScene(result);
    step();
    stepSeconds(2.3f);  // "restart" has grown in
    tap(result->getButton(way.button));
    // Waits for either scene, so a button that leads to the wrong one fails on the checks below
    // and not by running out of frames.
    ASSERT_TRUE(stepUntil([] { return running<GameScene>() || running<MapScene>(); }, 60)) << way.button;
    EXPECT_EQ(running<GameScene>() != nullptr, way.toGame) << way.button;
    EXPECT_EQ(running<MapScene>() != nullptr, !way.toGame) << way.button;
    EXPECT_EQ(data().currentLevel, way.level) << way.button;
  }
}

TEST_F(PlayTest, ResultAsksForAnOwedVideoAfterEightTenthsOfASecond) {
  store().setBoolForKey(progress::kForceToWatchVideo, true);
  Result* result = Result::createScene();
  qw::Director::getInstance().replaceScene(result);
  step();
  // The two waits put the checks at about 0.7 and 0.85 s, on either side of the 0.8 s.
  stepSeconds(0.7f);
  EXPECT_EQ(SDKShared::getVideoTarget(), nullptr);
  stepSeconds(0.15f);
  EXPECT_EQ(SDKShared::getVideoTarget(), static_cast<SDKShared::CBCallback*>(result));
}

TEST_F(PlayTest, ResultBackKeyGoesToTheMapAndKeepsWhatWasWritten) {
  data().currentLevel = 1;
  data().newLevel();
  data().levelWon = true;
  data().correctCount = data().targetScore + 1;
  qw::Director::getInstance().replaceScene(Result::createScene());
  step();
  qw::Director::getInstance().queueKey(qw::KeyCode::Back, true);
  qw::Director::getInstance().queueKey(qw::KeyCode::Back, false);
  EXPECT_TRUE(stepUntil([] { return running<MapScene>() != nullptr; }, 60));
  // The win on level 1 wrote this before the key was pressed; leaving that way must not undo it.
  EXPECT_EQ(store().getIntegerForKey(progress::kYourLevel), 1);
}

// The Arabic layout swaps the two captions' places, so the word over the level
// number must still name the level in every language.
TEST_F(PlayTest, ResultLevelBoxReadsLevelOverTheNumberInEveryLanguage) {
  const struct {
    int language;
    const char* levelWord;
  } cases[] = {
      {DataShared::kEnglish, "Level"}, {DataShared::kTurkish, "Bölüm"}, {DataShared::kArabic, "المستوى"}};
  for (const auto& c : cases) {
    data().language = c.language;
    data().loadData();
    data().currentLevel = 4;
    data().newLevel();
    data().levelWon = false;
    data().correctCount = 3;
    Result* result = Result::createScene();
    ASSERT_NE(result, nullptr) << c.language;
    qw::Director::getInstance().replaceScene(result);
    step(2);
    qw::Label* score = result->getScoreCaption();
    qw::Label* best = result->getBestCaption();
    ASSERT_TRUE(score && best) << c.language;
    // The upper caption is found by its height, not by its name, so the check holds for both
    // layouts.
    const qw::Label* top = score->getPositionY() > best->getPositionY() ? score : best;
    EXPECT_EQ(top->getString(), c.levelWord) << c.language;
  }
}

// A stored choice beyond the 27 characters is worn as the nearest one on the
// play and the result, as the map shows it, rather than as a skin that does
// not exist (a bare skeleton: eyes and a shadow).
TEST_F(PlayTest, AStoredCharacterOutOfRangeIsWornInARealSkin) {
  // The stored number counts from 0 and the skins from 1: 5 wears skin6, 40 is held to 26 and
  // wears skin27, and -3 is held to 0 and wears skin1.
  for (const auto& [stored, skin] :
       {std::pair{40, "skin27"}, std::pair{-3, "skin1"}, std::pair{5, "skin6"}}) {
    store().setIntegerForKey(progress::kSelectedCharacter, stored);
    GameScene* game = startLevel(1);
    ASSERT_NE(game->getCharacter(), nullptr) << stored;
    const auto* gameSkin = game->getCharacter()->getSkeleton().getSkin();
    ASSERT_NE(gameSkin, nullptr) << stored;
    EXPECT_EQ(gameSkin->getName(), skin) << stored;

    data().levelWon = false;
    data().correctCount = 3;
    Result* result = Result::createScene();
    ASSERT_NE(result, nullptr);
    qw::Director::getInstance().replaceScene(result);
    step(2);
    ASSERT_NE(result->getCharacter(), nullptr) << stored;
    const auto* resultSkin = result->getCharacter()->getSkeleton().getSkin();
    ASSERT_NE(resultSkin, nullptr) << stored;
    EXPECT_EQ(resultSkin->getName(), skin) << stored;
    EXPECT_EQ(store().getIntegerForKey(progress::kSelectedCharacter), stored) << "nothing written back";
  }
}

}  // namespace
}  // namespace quizway::test
