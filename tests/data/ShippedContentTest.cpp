/*
 * Loads the real game content once per language and plays four rounds of five questions on all 85
 * levels, checking that the texts and pictures a question needs are there. The test parameter is
 * the language. The shared data object gets a silent effect player and a seeded random source, so
 * a failure can be repeated.
 */
#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "data/DataShared.h"
#include "engine/FileUtils.h"

namespace quizway {
namespace {

// The content the game ships, as the build compiled it: every language loads
// and every level can be played round after round.
class ShippedContentTest : public ::testing::TestWithParam<int> {
 protected:
  void SetUp() override {
    qw::FileUtils& files = *qw::FileUtils::getInstance();
    // The file lookup is shared by the whole process, so its paths are kept here and put back in
    // TearDown.
    saved = files.getSearchPaths();
    files.setSearchPaths({QUIZWAY_ASSETS_DIR});
  }
  void TearDown() override { qw::FileUtils::getInstance()->setSearchPaths(saved); }
  std::vector<std::string> saved;
};

TEST_P(ShippedContentTest, EveryLevelPlaysRoundsOfNonEmptyStatements) {
  DataShared& data = DataShared::getInstance();
  data.setEffectPlayer([](const std::string&) {});
  std::mt19937 engine(85u + static_cast<unsigned>(GetParam()));
  // The source holds a reference to the local engine, so it must not be called once this test has
  // returned.
  data.setRandomSource([&engine] { return static_cast<uint32_t>(engine()); });
  data.category = 0;
  data.language = GetParam();
  data.loadData();
  ASSERT_EQ(data.levels.size(), 85u);
  // A round draws five questions, so six entries leave at least one spare.
  for (const auto& category : data.categories) ASSERT_GE(category.size(), 6u);
  EXPECT_FALSE(data.getTextName("Ok").empty());

  for (int level = 1; level <= 85; ++level) {
    data.currentLevel = level;
    data.newLevel();
    EXPECT_GT(data.timerMultiplier, 0.0f) << level;
    EXPECT_GE(data.targetScore, 1) << level;
    for (int round = 0; round < 4; ++round) {
      data.newRound(nullptr);
      std::vector<int> asked;
      for (int question = 0; question < 5; ++question) {
        int index = data.drawQuestion(asked);
        std::string line1 = data.getLine1(index);
        std::string line2 = data.getLine2(index);
        EXPECT_FALSE(data.getHeader(index).empty()) << "category " << data.category;
        // A first line of "{}" marks a picture question, which must have an image. Otherwise one
        // of the two lines may be empty, but not both.
        if (line1 == "{}") {
          EXPECT_FALSE(data.getImage(index).empty()) << "category " << data.category << " #" << index;
        } else {
          EXPECT_FALSE(line1.empty() && line2.empty()) << "category " << data.category << " #" << index;
        }
        EXPECT_FALSE(data.getExplanation(index).empty()) << "category " << data.category << " #" << index;
      }
    }
  }
  data.useEngineServices();
}

INSTANTIATE_TEST_SUITE_P(Languages, ShippedContentTest,
                         ::testing::Values(DataShared::kArabic, DataShared::kEnglish, DataShared::kTurkish),
                         [](const ::testing::TestParamInfo<int>& language) {
                           // Test names must be unique within the suite, so a further language
                           // needs its own branch here.
                           return std::string(language.param == 0   ? "Arabic"
                                              : language.param == 1 ? "English"
                                                                    : "Turkish");
                         });

}  // namespace
}  // namespace quizway
