/*
 * Checks the settings that differ by edition and language: ids, links and support addresses. The
 * shared instance is tested against the shipped file, while broken documents go through parse(),
 * which returns a separate object and leaves the shared one alone. Errors in a document do not
 * stop the reading; they are collected as texts that name the place of the fault. Languages appear
 * as the numbers 0, 1 and 2, and several of them share values.
 */
#include <gtest/gtest.h>

#include <set>

#include "services/EditionConfig.h"
#include "services/ServicesTestSupport.h"

namespace quizway::test {
namespace {

using EditionConfigTest = ServicesTest;

// Besides being present, the achievement ids must all differ, because a repeated id would unlock
// the wrong achievement without any error.
TEST_F(EditionConfigTest, TheShippedFileIsCompleteAndItsIdsAreDistinct) {
  const EditionConfig& config = EditionConfig::getInstance();
  // The message calls front() on a list that should be empty. This is fine because googletest
  // evaluates the streamed part only when the expectation fails, and then the list has an entry.
  EXPECT_TRUE(config.getProblems().empty()) << config.getProblems().front();
  std::set<std::string> ids;
  for (int character = 1; character <= EditionConfig::kAchievementCount; ++character) {
    // Languages 0 and 1 cover both sets of ids; language 2 uses the same ones as 1, which the next
    // test checks.
    for (int language : {0, 1}) {
      const std::string& id = config.getAchievementId(character, language);
      EXPECT_FALSE(id.empty()) << character;
      ids.insert(id);
    }
  }
  // A set drops duplicates, so its size shows whether the ids are distinct: 18 characters with two
  // ids each must give 36.
  EXPECT_EQ(ids.size(), 2u * EditionConfig::kAchievementCount);
  EXPECT_NE(config.getLeaderboardId(0), config.getLeaderboardId(1));
  EXPECT_NE(config.getSupportAddress(0), config.getSupportAddress(2));
  for (const std::string* value : {&config.getFullScreenUnitId(), &config.getRewardedVideoGameId(),
                                   &config.getPartnerAppId(), &config.getStoreLink()}) {
    EXPECT_FALSE(value->empty());
  }
}

// Every value is compared with that of a reference language, so the test holds no real ids.
// Language 1 shows that the two choices are independent: it has the ids of English but the support
// address of language 0.
TEST_F(EditionConfigTest, LanguagesChooseTheirValues) {
  const EditionConfig& config = EditionConfig::getInstance();
  struct Row {
    int language;
    bool arabicIds;
    bool supportB;
  };
  for (const Row& row : {Row{0, true, false}, Row{1, false, false}, Row{2, false, true}}) {
    const int arabic = 0;
    const int english = 1;
    EXPECT_EQ(config.getLeaderboardId(row.language),
              config.getLeaderboardId(row.arabicIds ? arabic : english));
    EXPECT_EQ(config.getAchievementId(7, row.language),
              config.getAchievementId(7, row.arabicIds ? arabic : english));
    EXPECT_EQ(config.getPromoLink(row.language), config.getPromoLink(row.arabicIds ? arabic : english));
    EXPECT_EQ(config.getSupportAddress(row.language), config.getSupportAddress(row.supportB ? 2 : 0));
  }
  // Social pages exist per language, all three different.
  EXPECT_EQ(
      (std::set<std::string>{config.getSocialPageA(0), config.getSocialPageA(1), config.getSocialPageA(2)})
          .size(),
      3u);
  EXPECT_EQ(
      (std::set<std::string>{config.getSocialPageB(0), config.getSocialPageB(1), config.getSocialPageB(2)})
          .size(),
      3u);
}

// 0 and 19 lie just outside the valid range of 1 to 18. Both must give an empty id instead of
// reading past the table.
TEST_F(EditionConfigTest, CharactersOutsideTheEarnedOnesHaveNoAchievement) {
  const EditionConfig& config = EditionConfig::getInstance();
  EXPECT_TRUE(config.getAchievementId(0, 1).empty());
  EXPECT_TRUE(config.getAchievementId(19, 1).empty());
  EXPECT_TRUE(logged("no achievement for character 19"));
}

// `problem` need only be a part of the reported text, so some rows leave out the file name at its
// start.
struct BrokenConfig {
  const char* text;
  const char* problem;
};
// googletest finds this by its name and argument type, and prints the expected problem in place of
// the struct's raw bytes.
void PrintTo(const BrokenConfig& value, std::ostream* out) { *out << value.problem; }

class EditionConfigProblems : public EditionConfigTest, public ::testing::WithParamInterface<BrokenConfig> {};

// A document may have more problems than the one looked for: "{}" lacks every section, yet its row
// asks only for the ads one. So the list is searched and not compared as a whole.
TEST_P(EditionConfigProblems, AreNamedByTheirPlace) {
  const EditionConfig config = EditionConfig::parse(GetParam().text, "test.json");
  bool found = false;
  for (const std::string& problem : config.getProblems())
    found = found || problem.find(GetParam().problem) != std::string::npos;
  EXPECT_TRUE(found) << GetParam().problem;
}

// Places in the achievements list count from 0, so when two entries both name character 1, it is
// the second, [1], that is reported as the repeat.
INSTANTIATE_TEST_SUITE_P(
    Documents, EditionConfigProblems,
    ::testing::Values(
        BrokenConfig{"{", "test.json: not a JSON object"}, BrokenConfig{"{}", "test.json: ads is missing"},
        BrokenConfig{R"({"ads": {"fullScreenUnitId": 5}})", "test.json: ads.fullScreenUnitId must be a text"},
        BrokenConfig{R"({"links": {"socialA": {"ar": "x", "en": "y"}}})", "links.socialA.tr is missing"},
        BrokenConfig{R"({"gamesService": {"achievements": [{"character": 19, "ar": "a", "en_tr": "b"}]}})",
                     "gamesService.achievements[0] names character 19, not 1 to 18"},
        BrokenConfig{R"({"gamesService": {"achievements": [{"character": 1, "ar": "a", "en_tr": "b"},
                                                             {"character": 1, "ar": "a", "en_tr": "b"}]}})",
                     "gamesService.achievements[1] repeats character 1"},
        BrokenConfig{R"({"gamesService": {"achievements": []}})", "has no entry for character 18"}));

// The search path is changed first and the configuration reloaded after it, because the shared
// instance would otherwise keep the values it has already read.
TEST_F(EditionConfigTest, AMissingFileIsReportedAndReadsEmpty) {
  qw::FileUtils::getInstance()->setSearchPaths({dataFolder});
  EditionConfig::reload();
  EXPECT_TRUE(EditionConfig::getInstance().getStoreLink().empty());
  EXPECT_TRUE(logged("config.json: not found in the assets"));
}

}  // namespace
}  // namespace quizway::test
