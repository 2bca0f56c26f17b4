#pragma once
// The local games service's records: the best score of each leaderboard and
// the unlocked achievements, in an SQLite file of the user's data folder.
//
// [X] a leaderboard keeps its best (highest) score, how many scores were
//     submitted and when the best was set; an achievement keeps when it was
//     first unlocked and how often it was reported
// [X] every text reaches SQL as a bound parameter
// [X] WAL with synchronous=NORMAL; each submission is its own transaction
// [X] a file that is not a usable database is moved aside
//     ("<file>.damaged-<n>") with a message and a fresh one is started
// [ ] one connection, one thread at a time: open() may run on a worker
//     thread, everything after it on the thread that then owns the store

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

struct sqlite3;

namespace qw::plugin {

struct LeaderboardRecord {
  std::string leaderboardId;
  double bestScore = 0.0;
  int64_t submissions = 0;
  int64_t bestSetAt = 0;  // seconds since 1970, UTC
};

struct AchievementRecord {
  std::string achievementId;
  int64_t unlockedAt = 0;  // seconds since 1970, UTC; the first unlock
  int64_t reports = 0;
};

class GamesServiceStore {
 public:
  static constexpr const char* kFileName = "games-service.sqlite";

  /// Null (with a message) when no database can be used at `path`.
  [[nodiscard]] static std::unique_ptr<GamesServiceStore> open(const std::string& path);
  ~GamesServiceStore();
  GamesServiceStore(const GamesServiceStore&) = delete;
  GamesServiceStore& operator=(const GamesServiceStore&) = delete;

  /// `now` in seconds since 1970. True when the submission was recorded.
  bool submitScore(const std::string& leaderboardId, double score, int64_t now);
  /// True when recorded (first unlock or a repeated report).
  bool unlockAchievement(const std::string& achievementId, int64_t now);

  /// Ordered by leaderboard id.
  [[nodiscard]] std::vector<LeaderboardRecord> leaderboards() const;
  [[nodiscard]] std::optional<LeaderboardRecord> leaderboard(const std::string& leaderboardId) const;
  /// Ordered by unlock time, then id.
  [[nodiscard]] std::vector<AchievementRecord> achievements() const;
  [[nodiscard]] const std::string& getPath() const { return path_; }

 private:
  GamesServiceStore(sqlite3* database, std::string path) : database_(database), path_(std::move(path)) {}

  sqlite3* database_;
  std::string path_;
};

}  // namespace qw::plugin
