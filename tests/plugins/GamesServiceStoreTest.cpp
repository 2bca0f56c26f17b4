/*
 * Exercises the SQLite store behind the games service directly, without the plug-in around it.
 * Each test opens a database in the fixture's data folder, writes records with fixed times and
 * reads them back. The later tests put something unusable where the database should be: a damaged
 * or foreign file is renamed and replaced by a new one, while a place that cannot hold a file
 * makes open answer null.
 */
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <filesystem>
#include <fstream>

#include "plugins/GamesServiceStore.h"
#include "plugins/PluginTestSupport.h"

namespace qw::plugin::test {
namespace {

using GamesServiceStoreTest = PluginTest;

constexpr int64_t kDay1 = 1714521600;  // 2024-05-01
constexpr int64_t kDay2 = kDay1 + 86400;

TEST_F(GamesServiceStoreTest, ALeaderboardKeepsItsBestScoreAndCountsSubmissions) {
  auto store = GamesServiceStore::open(dataFolder + GamesServiceStore::kFileName);
  ASSERT_NE(store, nullptr);
  EXPECT_TRUE(store->submitScore("stars", 40.0, kDay1));
  EXPECT_TRUE(store->submitScore("stars", 12.5, kDay2));  // lower: the best stays
  std::optional<LeaderboardRecord> record = store->leaderboard("stars");
  ASSERT_TRUE(record);
  EXPECT_DOUBLE_EQ(record->bestScore, 40.0);
  EXPECT_EQ(record->submissions, 2);
  // The date belongs to the best score, not to the last submission: 12.5 on day 2 raises the count
  // to 2 but leaves 40 and day 1 in place.
  EXPECT_EQ(record->bestSetAt, kDay1);

  EXPECT_TRUE(store->submitScore("stars", 41.0, kDay2));
  record = store->leaderboard("stars");
  EXPECT_DOUBLE_EQ(record->bestScore, 41.0);
  EXPECT_EQ(record->bestSetAt, kDay2);
  EXPECT_FALSE(store->leaderboard("other"));
}

TEST_F(GamesServiceStoreTest, AnAchievementKeepsItsFirstUnlock) {
  auto store = GamesServiceStore::open(dataFolder + GamesServiceStore::kFileName);
  store->unlockAchievement("b", kDay2);
  store->unlockAchievement("a", kDay1);
  store->unlockAchievement("b", kDay2 + 60);  // reported again on every map build
  const std::vector<AchievementRecord> records = store->achievements();
  ASSERT_EQ(records.size(), 2u);
  // "a" comes first although it was stored second. Both its id and its date sort before those of
  // "b", so this does not tell which of the two sets the order.
  EXPECT_EQ(records[0].achievementId, "a");
  EXPECT_EQ(records[1].achievementId, "b");
  EXPECT_EQ(records[1].unlockedAt, kDay2);
  EXPECT_EQ(records[1].reports, 2);
}

TEST_F(GamesServiceStoreTest, RecordsSurviveClosingAndIdsAreNeverSql) {
  const std::string path = dataFolder + GamesServiceStore::kFileName;
  // Pasted into an SQL text, the quote and bracket would end the value list and the rest would run
  // as a statement of its own. Reading the id back unchanged shows it was handled as plain data.
  const std::string hostile = "x'); DROP TABLE achievements; --";
  {
    // The inner scope destroys this store before the path is opened again, so the checks below
    // read what reached the file.
    auto store = GamesServiceStore::open(path);
    store->unlockAchievement(hostile, kDay1);
    store->submitScore(hostile, 3.0, kDay1);
  }
  auto store = GamesServiceStore::open(path);
  ASSERT_EQ(store->achievements().size(), 1u);
  EXPECT_EQ(store->achievements()[0].achievementId, hostile);
  ASSERT_EQ(store->leaderboards().size(), 1u);
  EXPECT_EQ(store->leaderboards()[0].leaderboardId, hostile);
}

TEST_F(GamesServiceStoreTest, ADamagedFileIsMovedAsideAndAFreshOneStarted) {
  const std::string path = dataFolder + GamesServiceStore::kFileName;
  {
    std::ofstream out(path, std::ios::binary);
    // An SQLite file starts with a fixed header, which a run of one letter lacks, so SQLite
    // refuses it as a database.
    out << std::string(4096, 'Z');
  }
  auto store = GamesServiceStore::open(path);
  ASSERT_NE(store, nullptr);
  EXPECT_TRUE(store->achievements().empty());
  EXPECT_TRUE(store->unlockAchievement("a", kDay1));
  EXPECT_TRUE(std::filesystem::exists(path + ".damaged-1"));
  EXPECT_TRUE(logged("is damaged"));
}

TEST_F(GamesServiceStoreTest, AForeignDatabaseWithOurTableNamesIsSetAside) {
  const std::string path = dataFolder + GamesServiceStore::kFileName;
  sqlite3* foreign = nullptr;
  ASSERT_EQ(sqlite3_open(path.c_str(), &foreign), SQLITE_OK);
  // This is a valid database, so only the columns give it away: the table has the expected name
  // but no place for a score.
  ASSERT_EQ(sqlite3_exec(foreign, "CREATE TABLE leaderboards(name TEXT)", nullptr, nullptr, nullptr),
            SQLITE_OK);
  // Closed first, so that no other connection holds the file when the store moves it aside.
  sqlite3_close(foreign);

  auto store = GamesServiceStore::open(path);
  ASSERT_NE(store, nullptr);
  EXPECT_TRUE(store->submitScore("stars", 1.0, kDay1));
  EXPECT_TRUE(std::filesystem::exists(path + ".damaged-1"));
}

TEST_F(GamesServiceStoreTest, AnUnusablePlaceAnswersNull) {
  // SQLite creates a missing file but not a missing folder, so there is nothing to move aside and
  // no way to start afresh.
  EXPECT_EQ(GamesServiceStore::open(dataFolder + "no-such-folder/db.sqlite"), nullptr);
  EXPECT_TRUE(logged("cannot use"));
}

}  // namespace
}  // namespace qw::plugin::test
