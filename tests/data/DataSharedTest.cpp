/*
 * Tests the shared game data: picking a category for each round, drawing questions, making up
 * arithmetic and comparison statements, and choosing and loading a language. DataShared is a
 * single object that outlives each test, so the fixture refills its content and puts its own
 * random source and sound recorder in place. A test can queue exact random values to trace one
 * draw, or let a seeded engine run for thousands. The language tests at the end work without the
 * fixture and set what they need themselves.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <deque>
#include <random>
#include <set>
#include <string>
#include <vector>

#include "data/DataShared.h"
#include "engine/AudioEngine.h"
#include "engine/FileUtils.h"
#include "engine/Random.h"
#include "support/EngineTestSupport.h"

namespace quizway {
namespace {

// A level record enabling exactly `enabled` (all 31 keys present).
qw::Value levelRecord(const std::set<int>& enabled, double multiplier = 2.0, int score = 5) {
  qw::ValueMap record;
  for (int c = 1; c <= DataShared::kCategoryCount; ++c)
    record["C" + std::to_string(c)] = enabled.count(c) > 0;
  record["Timer Multiplier"] = multiplier;
  record["Score"] = score;
  return qw::Value(record);
}

// The index is written into the lines and the explanation, so a test can tell which record was
// read. Even indices are true and odd ones false.
qw::ValueVector categoryRecords(int category, int count) {
  qw::ValueVector records;
  for (int i = 0; i < count; ++i) {
    qw::ValueMap r;
    r["Q Title"] = "Title " + std::to_string(category);
    r["Answer Line 1"] = "line1 " + std::to_string(i);
    r["Answer Line 2"] = "line2 " + std::to_string(i);
    r["Correct Answer"] = i % 2 == 0;
    r["Image"] = "";
    r["Explanation"] = "why " + std::to_string(i);
    records.emplace_back(r);
  }
  return records;
}

class DataSharedTest : public qw::test::SceneTest {
 protected:
  void SetUp() override {
    SceneTest::SetUp();
    data.language = DataShared::kEnglish;
    data.category = 0;
    data.roundCount = 0;
    data.levels.clear();
    for (int level = 1; level <= 85; ++level) data.levels.push_back(levelRecord({1, 2, 4, 6}));
    for (int c = 1; c <= DataShared::kCategoryCount; ++c)
      data.categories[static_cast<size_t>(c - 1)] = categoryRecords(c, 24);
    data.stringsEn = qw::ValueMap{{"larger", "is larger than"}, {"smaller", "is smaller than"}};
    // Both callbacks capture this fixture, so TearDown has to hand the services back to the engine
    // before the fixture is destroyed; otherwise the shared object would keep calls into a dead
    // test.
    data.setEffectPlayer([this](const std::string& path) { played.push_back(path); });
    data.setRandomSource([this] { return scripted.empty() ? engine() : next(); });
  }
  void TearDown() override {
    data.useEngineServices();
    SceneTest::TearDown();
  }

  // Needs a queued value, since front() on an empty deque is undefined; the random source checks
  // for that before calling.
  uint32_t next() {
    uint32_t r = scripted.front();
    scripted.pop_front();
    return r;
  }
  // Levels count from 1 while the list counts from 0, so level 10 plays levels[9].
  void startLevel(int level) {
    data.currentLevel = level;
    data.newLevel();
  }

  DataShared& data = DataShared::getInstance();
  std::vector<std::string> played;
  std::deque<uint32_t> scripted;  // used first, then the seeded engine
  // The fixed seed, with a new fixture for each test, makes the long random loops repeat the same
  // draws on every run.
  std::mt19937 engine{20261222};
};

// Screen tests start each case from a reset: nothing of the last play or
// language may be left, and draws and voices go back to the engine.
TEST_F(DataSharedTest, ResetForgetsContentPlayAndStandIns) {
  startLevel(30);
  data.correctCount = 12;
  data.levelWon = true;
  data.fontName = "Some.ttf";
  data.language = DataShared::kTurkish;
  data.reset();
  EXPECT_TRUE(data.levels.empty());
  EXPECT_TRUE(data.categories[0].empty());
  EXPECT_TRUE(data.stringsEn.empty());
  EXPECT_TRUE(data.fontName.empty());
  EXPECT_EQ(data.language, DataShared::kEnglish);
  EXPECT_EQ(data.currentLevel, 1);
  EXPECT_EQ(data.world, 1);
  EXPECT_EQ(data.correctCount, 0);
  EXPECT_FALSE(data.levelWon);
  // A second generator with the same seed predicts the shared one's first value, which the
  // question draw then reduces modulo the pool size of 24.
  qw::Random::shared().seed(5);
  const uint32_t expected = qw::Random(5).next();
  scripted = {99};  // the test's source would answer this; the engine's must be used
  data.categories[0] = categoryRecords(1, 24);
  data.pool = data.categories[0];
  data.poolSize = 24;
  std::vector<int> asked;
  EXPECT_EQ(data.drawQuestion(asked), static_cast<int>(expected % 24));
  data.palyVO(1);
  EXPECT_TRUE(played.empty());
  EXPECT_EQ(qw::AudioEngine::getInstance().getPlayed().size(), 1u);
}

TEST_F(DataSharedTest, NewLevelCopiesTheRecordAndClearsThePlay) {
  data.levels[9] = levelRecord({1, 3}, 1.25, 17);
  data.bonusTime = 4.0f;
  data.levelWon = true;
  startLevel(10);
  EXPECT_FLOAT_EQ(data.timerMultiplier, 1.25f);
  EXPECT_EQ(data.targetScore, 17);
  EXPECT_FLOAT_EQ(data.bonusTime, 0.0f);
  EXPECT_FALSE(data.levelWon);
  EXPECT_TRUE(data.levelData["C3"].asBool());
}

TEST_F(DataSharedTest, ForcedLevelsAlwaysPlayTheirCategory) {
  struct Case {
    int level;
    int category;
  };
  // The records of these levels enable 1, 2, 4 and 6, so twenty rounds of one category can't come
  // from a free draw without repeats.
  for (Case c : {Case{5, 1}, Case{10, 1}, Case{85, 1}, Case{11, 2}}) {
    startLevel(c.level);
    for (int round = 0; round < 20; ++round) {
      data.newRound(nullptr);
      EXPECT_EQ(data.category, c.category) << "level " << c.level;
    }
  }
}

TEST_F(DataSharedTest, OtherLevelsNeverRepeatACategoryAndStayWithinTheEnabledOnes) {
  // With just two categories enabled and no repeats allowed, the rounds have to alternate between
  // 7 and 9.
  data.levels[2] = levelRecord({7, 9});
  startLevel(3);
  int previous = data.category;
  for (int round = 0; round < 500; ++round) {
    data.newRound(nullptr);
    EXPECT_TRUE(data.category == 7 || data.category == 9);
    EXPECT_NE(data.category, previous);
    previous = data.category;
  }
  EXPECT_EQ(data.roundCount, 500);
  EXPECT_EQ(data.poolSize, 24);
}

TEST_F(DataSharedTest, CategoryDrawReducesEachFreshValueModulo31) {
  startLevel(1);  // enables 1, 2, 4, 6
  data.category = 2;
  // A value r stands for category r mod 31 + 1: 32 leaves 1 and so gives 2. A refused category
  // takes a fresh value from the source.
  scripted = {30, 1, 32, 3};  // 31 (off), 2 (previous), 2 (previous), 4
  data.newRound(nullptr);
  EXPECT_EQ(data.category, 4);
  // An empty queue shows that the draw used the four values and stopped at the first acceptable
  // one.
  EXPECT_TRUE(scripted.empty());
}

// No draw can succeed here, so the search has to give up by itself. With one enabled category it
// repeats that one, and with none it falls back to 1.
TEST_F(DataSharedTest, BrokenLevelContentStillEndsTheDraw) {
  data.levels[0] = levelRecord({6});
  startLevel(1);
  data.category = 6;  // the only enabled category was the previous one
  data.newRound(nullptr);
  EXPECT_EQ(data.category, 6);
  data.levels[0] = levelRecord({});
  startLevel(1);
  data.newRound(nullptr);
  EXPECT_EQ(data.category, 1);
}

TEST_F(DataSharedTest, QuestionDrawAvoidsTheFirstSevenAskedIndices) {
  startLevel(1);
  data.newRound(nullptr);
  // The pool still holds 24 records; the draw goes by poolSize, which leaves indices 0 to 8.
  data.poolSize = 9;
  std::vector<int> asked{0, 1, 2, 3, 4, 5, 6, 7};
  for (int i = 0; i < 200; ++i) {
    // drawQuestion appends its result to the list, so each pass works on a copy and starts from
    // the same eight entries.
    std::vector<int> round = asked;
    int index = data.drawQuestion(round);
    EXPECT_TRUE(index == 7 || index == 8) << index;  // 7 is only the eighth entry
    EXPECT_EQ(data.questionIndex, index);
    EXPECT_EQ(round.back(), index);
  }
}

TEST_F(DataSharedTest, QuestionDrawOnATooSmallPoolAcceptsARepeat) {
  data.pool = categoryRecords(8, 2);
  data.poolSize = 2;
  // Both indices have been asked already, so the draw must accept a repeat to end.
  std::vector<int> asked{0, 1};
  int index = data.drawQuestion(asked);
  EXPECT_TRUE(index == 0 || index == 1);
  data.pool.clear();
  // An empty pool has to be handled before the draw, as a remainder by zero is undefined; the
  // answer is index 0.
  data.poolSize = 0;
  EXPECT_EQ(data.drawQuestion(asked), 0);
  EXPECT_EQ(data.getLine1(0), "");  // no record: empty statement, no crash
}

TEST_F(DataSharedTest, RecordQuestionsReadThePool) {
  data.category = 8;
  data.pool = categoryRecords(8, 6);
  data.questionIndex = 3;
  EXPECT_EQ(data.getHeader(5), "Title 8");
  EXPECT_EQ(data.getLine1(2), "line1 2");
  EXPECT_EQ(data.getLine2(2), "line2 2");
  EXPECT_TRUE(data.getAnswer(2));
  EXPECT_FALSE(data.getAnswer(3));
  EXPECT_EQ(data.getExplanation(0), "why 3");  // always the shown question's
}

// Parses "a op b" and "= s" of an arithmetic statement.
struct Sum {
  int a, b, shown;
  char op;
};
// sscanf returns how many fields it read. The blank before %c skips spaces so that op gets the
// sign itself. If nothing can be read, op stays zero and the caller's switch fails in its default
// branch.
Sum parseSum(const std::string& line1, const std::string& line2) {
  Sum s{};
  EXPECT_EQ(std::sscanf(line1.c_str(), "%d %c %d", &s.a, &s.op, &s.b), 3) << line1;
  EXPECT_EQ(std::sscanf(line2.c_str(), "= %d", &s.shown), 1) << line2;
  return s;
}

TEST_F(DataSharedTest, ArithmeticStatementsKeepTheirGuarantees) {
  data.category = DataShared::kArithmeticCategory;
  int trueCount = 0;
  int zeroDifferences = 0;
  for (int i = 0; i < 20000; ++i) {
    // getLine1 makes a new statement, and getLine2 and getAnswer then speak about that one. It's
    // called on its own line because C++ doesn't fix the order in which function arguments are
    // evaluated.
    std::string line1 = data.getLine1(0);
    Sum s = parseSum(line1, data.getLine2(0));
    int value = 0;
    switch (s.op) {
      case '+':
        ASSERT_TRUE(s.a >= 1 && s.a <= 15 && s.b >= 1 && s.b <= 15);
        value = s.a + s.b;
        break;
      case '-':
        // A difference of 1 is ruled out, while 0 is allowed and counted below.
        ASSERT_NE(s.a - s.b, 1) << line1;
        ASSERT_GE(s.a - s.b, 0);
        value = s.a - s.b;
        zeroDifferences += value == 0;
        break;
      case 'x':
        ASSERT_TRUE(s.a >= 0 && s.a <= 4 && s.b >= 0 && s.b <= 6);
        value = s.a * s.b;
        break;
      case '/':
        // The divisor is tested first, so the remainder is never taken by zero.
        ASSERT_TRUE(s.b >= 1 && s.b <= 9 && s.a % s.b == 0);
        value = s.a / s.b;
        break;
      default:
        FAIL() << line1;
    }
    bool answer = data.getAnswer(0);
    trueCount += answer;
    if (answer) {
      EXPECT_EQ(s.shown, value) << line1;
    } else {
      EXPECT_NE(s.shown, value) << line1;
      // A false statement doesn't show 0, whatever its true value is.
      EXPECT_NE(s.shown, 0) << line1;
    }
  }
  EXPECT_GT(zeroDifferences, 0);  // a difference of 0 is possible
  // Half of 20000 is 10000, and the standard deviation is about 71, so a margin of 400 leaves
  // ample room for a fair draw.
  EXPECT_NEAR(trueCount, 10000, 400);
}

// The queued values are used in order: operation, left number, right number, true or false, the
// way the false value is derived, and a replacement if that gives 0. In the second case 1 mod 2 is
// 1, which is the truth, so 2 is shown.
TEST_F(DataSharedTest, FalseArithmeticReplacesAZeroAndNeverLandsOnTheTruth) {
  data.category = DataShared::kArithmeticCategory;
  // multiplication 0 x 3 = 0, false, derived 2v = 0 → random r mod 20 + 1 = 1
  scripted = {2, 0, 3, 1, 2, 0};
  EXPECT_EQ(data.getLine1(0), "0 x 3");
  EXPECT_EQ(data.getLine2(0), "= 1");
  EXPECT_FALSE(data.getAnswer(0));
  // 1 x 1 = 1, false, v mod 2 = 1 equals the truth → shown + 1
  scripted = {2, 1, 1, 1, 3};
  EXPECT_EQ(data.getLine1(0), "1 x 1");
  EXPECT_EQ(data.getLine2(0), "= 2");
}

TEST_F(DataSharedTest, ComparisonOfEqualNumbersIsFalseForBothWords) {
  data.category = DataShared::kComparisonCategory;
  // The first two values give the numbers and the third the word: odd for larger, even for
  // smaller. Further down, 142 is reduced to 42, which makes the numbers equal again.
  scripted = {42, 42, 1};
  EXPECT_EQ(data.getLine1(0), "42 is larger than ");
  EXPECT_EQ(data.getLine2(0), " 42");
  EXPECT_FALSE(data.getAnswer(0));
  scripted = {142, 42, 2};
  EXPECT_EQ(data.getLine1(0), "42 is smaller than ");
  EXPECT_FALSE(data.getAnswer(0));
  // 3 is smaller than 90, so this statement is true; getLine1 is called just to make it.
  scripted = {3, 90, 4};
  data.getLine1(0);
  EXPECT_TRUE(data.getAnswer(0));
}

TEST_F(DataSharedTest, TurkishRoundsSpeakTheCategoryOneSecondLater) {
  // Level 5 is a forced level, which fixes the category at 1 and with it the name of the sound
  // file.
  startLevel(5);
  data.language = DataShared::kTurkish;
  qw::Node* node = qw::Node::create();
  scene->addChild(node);
  data.newRound(node);
  // Sixty steps make up the second: after 59 nothing may have played, and the next one plays the
  // sound.
  step(59);
  EXPECT_TRUE(played.empty());
  step(1);
  EXPECT_EQ(played, (std::vector<std::string>{"sounds/C/1.mp3"}));
  // Without a node to wait on, the sound plays at once.
  data.newRound(nullptr);
  EXPECT_EQ(played.size(), 2u);
  data.language = DataShared::kEnglish;
  data.newRound(node);
  // Twice the Turkish delay passes, so an English round that spoke late would be noticed.
  step(120);
  EXPECT_EQ(played.size(), 2u);
}

TEST(DataSharedLanguage, StartLanguageFollowsTheStoredChoiceThenTheDevice) {
  struct Case {
    int stored;
    const char* device;
    int expected;
  };
  // A stored 1 or 2 is taken as it is. Other values, 0 included, leave it to the device, where
  // "tr" gives 2 and the other codes tried give 1.
  for (Case c : {Case{2, "en", 2}, Case{1, "tr", 1}, Case{0, "tr", 2}, Case{0, "en", 1}, Case{0, "ar", 1},
                 Case{7, "tr", 2}, Case{-1, "de", 1}}) {
    EXPECT_EQ(DataShared::chooseStartLanguage(c.stored, c.device), c.expected) << c.stored << " " << c.device;
  }
}

TEST(DataSharedLanguage, TextLookupUsesTheCurrentLanguageOnly) {
  DataShared& data = DataShared::getInstance();
  data.stringsAr = qw::ValueMap{{"Ok", "حسنا"}};
  data.stringsEn = qw::ValueMap{{"Ok", "OK"}};
  data.stringsTr = qw::ValueMap{{"Ok", "Tamam"}};
  // A language number outside 0 to 2 gives an empty text instead of falling back to another
  // language.
  const std::pair<int, const char*> cases[] = {{0, "حسنا"}, {1, "OK"}, {2, "Tamam"}, {3, ""}, {-1, ""}};
  for (auto [language, text] : cases) {
    data.language = language;
    EXPECT_EQ(data.getTextName("Ok"), text) << language;
  }
  data.language = 1;
  EXPECT_EQ(data.getTextName("NoSuchKey"), "");
}

TEST(DataSharedLanguage, SwitchingLanguagesRereadsTheFilesAndKeepsTheOtherMaps) {
  qw::FileUtils& files = *qw::FileUtils::getInstance();
  // The search paths are shared by the whole process, so they are saved here and put back at the
  // end for later tests.
  std::vector<std::string> saved = files.getSearchPaths();
  files.setSearchPaths({QUIZWAY_TEST_FIXTURES "/data"});
  DataShared& data = DataShared::getInstance();
  data.language = DataShared::kEnglish;
  data.loadData();
  EXPECT_EQ(data.getTextName("Ok"), "OK");
  EXPECT_EQ(data.fontName, "TitilliumWeb-Black.ttf");
  EXPECT_EQ(data.levels.size(), 2u);
  EXPECT_EQ(data.categories[0].size(), 6u);
  EXPECT_TRUE(data.categories[1].empty());  // a missing category file reads as empty
  // This marks the map in memory: reading "OK" again after the switch back proves that the file
  // was loaded anew. The Turkish map has to survive that reload.
  data.stringsEn = qw::ValueMap{{"Ok", "changed in memory"}};

  data.language = DataShared::kTurkish;
  data.loadData();
  EXPECT_EQ(data.getTextName("Ok"), "Tamam");
  data.language = DataShared::kEnglish;
  data.loadData();
  EXPECT_EQ(data.getTextName("Ok"), "OK");
  EXPECT_EQ(data.stringsTr["Ok"].asString(), "Tamam");
  EXPECT_EQ(data.currentLevel, 1);
  EXPECT_EQ(data.roundCount, 0);
  files.setSearchPaths(saved);
}

}  // namespace
}  // namespace quizway
