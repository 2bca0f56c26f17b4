// The bot that plays through the screen: it reads each statement's truth
// from the labels and the picture on show, and answers by touches alone at a
// person's pace.

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "app/AutoPlay.h"
#include "engine/Label.h"
#include "screens/PlayTestSupport.h"

namespace quizway::test {
namespace {

using AutoPlayTest = PlayTest;

TEST_F(AutoPlayTest, ReadsTheTruthOfEveryStatementFromTheScreen) {
  int read = 0;
  for (int level : {3, 24, 30, 60, 80}) {  // the four worlds and their categories
    GameScene* game = startLevel(level);
    for (int i = 0; i < 8 && !game->isGameEnded(); ++i) {
      if (!waitForStatement(game)) {
        // Won when the car of a round change arrives on the target.
        ASSERT_TRUE(game->isGameEnded() && data().levelWon) << "level " << level;
        break;
      }
      const std::optional<bool> truth = AutoPlay::readTruth(game);
      const std::string shown =
          game->getLine1Label()->getString() + " / " + game->getLine2Label()->getString();
      ASSERT_TRUE(truth.has_value()) << "level " << level << ": " << shown;
      EXPECT_EQ(*truth, data().getAnswer(data().questionIndex)) << "level " << level << ": " << shown;
      ++read;
      answer(game, true);
    }
  }
  EXPECT_GE(read, 30);
}

TEST_F(AutoPlayTest, AnswersRightAtAPersonsPaceByTouchesAlone) {
  GameScene* game = startLevel(24);
  AutoPlay bot({1.0, 5, true});
  bot.start();
  std::vector<double> delays;
  int answerableSince = -1;
  int counted = 0;
  for (int frame = 0; frame < 60 * 40 && delays.size() < 8 && !game->isGameEnded(); ++frame) {
    step();
    const bool answerable = !game->isTouchDisabled() && !game->isRoundChanging() && game->clockLeft() >= 0.0f;
    if (answerable && answerableSince < 0) answerableSince = frame;
    const int now = store().getIntegerForKey(progress::kCorrectCounter);
    if (now != counted) {
      counted = now;
      if (answerableSince >= 0) delays.push_back((frame - answerableSince) / 60.0);
      answerableSince = -1;
    }
  }
  bot.stop();
  ASSERT_EQ(delays.size(), 8u);
  for (double delay : delays) {
    // The press lands a frame after the bot's moment, the release one more.
    EXPECT_GE(delay, 0.4 - 1.0 / 60.0);
    EXPECT_LE(delay, 1.5 + 3.0 / 60.0);
  }
  EXPECT_FALSE(game->isGameEnded());
  EXPECT_EQ(bot.getAnswers(), 8);
}

TEST_F(AutoPlayTest, PlaysAReplayThatStartsOnTheStatementThePlayBeforeEndedOn) {
  // A wrong first answer ends the play on statement 1; the replay's first
  // statement is number 1 again and must still be answered.
  GameScene* first = startLevel(24);
  AutoPlay bot({0.0, 5, true});
  bot.start();
  for (int frame = 0; frame < 60 * 5 && bot.getAnswers() < 1; ++frame) step();
  for (int frame = 0; frame < 60 * 5 && !first->isGameEnded(); ++frame) step();
  ASSERT_EQ(bot.getAnswers(), 1);
  startLevel(24);
  for (int frame = 0; frame < 60 * 5 && bot.getAnswers() < 2; ++frame) step();
  bot.stop();
  EXPECT_EQ(bot.getAnswers(), 2);
}

}  // namespace
}  // namespace quizway::test
