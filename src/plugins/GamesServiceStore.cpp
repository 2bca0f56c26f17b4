/*
 * Keeps leaderboard and achievement rows in one SQLite database, through a single connection that
 * the store object owns and closes. open() is the way in: it opens, checks and prepares the file,
 * moves a damaged one aside and tries once more, and returns a store only if that worked. Each
 * read or write then prepares its own short-lived Statement, binds its values and steps it. A
 * failed write is logged and returned as false, while a failed read just yields fewer rows or
 * none.
 */
#include "plugins/GamesServiceStore.h"

#include <sqlite3.h>

#include <system_error>

#include "engine/DamagedFile.h"
#include "engine/Log.h"

namespace qw::plugin {

namespace {

constexpr int kBusyTimeoutMs = 2000;

// One prepared statement, finalised on every path out.
class Statement {
 public:
  Statement(sqlite3* database, const char* sql) : database_(database) {
    code_ = sqlite3_prepare_v2(database, sql, -1, &statement_, nullptr);
  }
  ~Statement() { sqlite3_finalize(statement_); }
  Statement(const Statement&) = delete;
  Statement& operator=(const Statement&) = delete;

  // code_ holds the latest SQLite result, and a failure sticks: later bind() and step() calls then
  // do nothing, so a chain of binds needs just one check at the end. ROW and DONE count as good
  // because step() stores them here too.
  [[nodiscard]] bool ok() const { return code_ == SQLITE_OK || code_ == SQLITE_ROW || code_ == SQLITE_DONE; }
  Statement& bind(int index, const std::string& text) {
    // SQLITE_TRANSIENT makes SQLite take its own copy, so the string may go away before the
    // statement runs.
    if (ok())
      code_ =
          sqlite3_bind_text(statement_, index, text.data(), static_cast<int>(text.size()), SQLITE_TRANSIENT);
    return *this;
  }
  Statement& bind(int index, double value) {
    if (ok()) code_ = sqlite3_bind_double(statement_, index, value);
    return *this;
  }
  Statement& bind(int index, int64_t value) {
    if (ok()) code_ = sqlite3_bind_int64(statement_, index, value);
    return *this;
  }
  /// True while a row is available.
  bool step() {
    if (!ok()) return false;
    code_ = sqlite3_step(statement_);
    return code_ == SQLITE_ROW;
  }
  /// Runs a statement without rows; true when it completed.
  bool run() {
    step();
    return code_ == SQLITE_DONE;
  }
  [[nodiscard]] std::string text(int column) const {
    // The text is fetched before its byte count, since fetching may convert the value and change
    // its length. An SQL NULL becomes an empty string.
    const unsigned char* value = sqlite3_column_text(statement_, column);
    return value ? std::string(reinterpret_cast<const char*>(value),
                               static_cast<size_t>(sqlite3_column_bytes(statement_, column)))
                 : std::string();
  }
  [[nodiscard]] double real(int column) const { return sqlite3_column_double(statement_, column); }
  [[nodiscard]] int64_t integer(int column) const { return sqlite3_column_int64(statement_, column); }
  [[nodiscard]] const char* error() const { return sqlite3_errmsg(database_); }

 private:
  sqlite3* database_;
  sqlite3_stmt* statement_ = nullptr;
  int code_ = SQLITE_OK;
};

const char* const kSchema =
    "CREATE TABLE IF NOT EXISTS leaderboards("
    "  id TEXT PRIMARY KEY NOT NULL, best REAL NOT NULL, submissions INTEGER NOT NULL, best_set_at INTEGER "
    "NOT NULL"
    ") WITHOUT ROWID;"
    "CREATE TABLE IF NOT EXISTS achievements("
    "  id TEXT PRIMARY KEY NOT NULL, unlocked_at INTEGER NOT NULL, reports INTEGER NOT NULL"
    ") WITHOUT ROWID;";

enum class OpenResult { Ok, Damaged, Failed };

// Opens, checks and prepares the schema. Damaged: the file is there but is not
// a database we can use (garbage, broken pages, or tables of another shape).
OpenResult tryOpen(const std::string& path, sqlite3*& out, std::string& reason) {
  sqlite3* database = nullptr;
  int code = sqlite3_open_v2(path.c_str(), &database, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
  if (code != SQLITE_OK) {
    // A failed open usually still hands out a connection, which carries the message and has to be
    // closed. Without one the text comes from the code alone, and closing null does nothing.
    reason = database ? sqlite3_errmsg(database) : sqlite3_errstr(code);
    sqlite3_close_v2(database);
    return OpenResult::Failed;
  }
  sqlite3_busy_timeout(database, kBusyTimeoutMs);
  {
    Statement check(database, "PRAGMA quick_check");
    const bool row = check.step();
    if (!row || check.text(0) != "ok") {
      reason = row ? "quick_check: " + check.text(0) : std::string(check.error());
      // The check statement is still alive here. sqlite3_close_v2 puts off the real close until
      // that statement is finalised at the end of the block, where sqlite3_close would refuse as
      // busy.
      sqlite3_close_v2(database);
      return OpenResult::Damaged;
    }
  }
  sqlite3_exec(database, "PRAGMA journal_mode=WAL", nullptr, nullptr, nullptr);
  sqlite3_exec(database, "PRAGMA synchronous=NORMAL", nullptr, nullptr, nullptr);
  char* message = nullptr;
  code = sqlite3_exec(database, kSchema, nullptr, nullptr, &message);
  bool usable = code == SQLITE_OK;
  if (usable) {
    // Tables of the same name but another shape would fail here.
    Statement probe(database, "SELECT id, best, submissions, best_set_at FROM leaderboards LIMIT 0");
    Statement probe2(database, "SELECT id, unlocked_at, reports FROM achievements LIMIT 0");
    // Preparing already resolves the table and column names, so the probes never need to be
    // stepped.
    usable = probe.ok() && probe2.ok();
    if (!usable) reason = probe.ok() ? probe2.error() : probe.error();
  } else {
    reason = message ? message : sqlite3_errstr(code);
  }
  sqlite3_free(message);
  if (!usable) {
    sqlite3_close_v2(database);
    // A failed probe leaves code at SQLITE_OK and so counts as Damaged. A schema step that fails
    // as read-only or unopenable counts as Failed, which keeps open() from moving the file aside.
    return code == SQLITE_READONLY || code == SQLITE_CANTOPEN ? OpenResult::Failed : OpenResult::Damaged;
  }
  out = database;
  return OpenResult::Ok;
}

bool setAside(const std::string& path, const std::string& reason) {
  std::error_code error;
  const std::string aside = qw::setAsideDamagedFile(path, error);
  if (error) {
    qw::log("games service: '%s' is damaged (%s) and cannot be moved aside: %s", path.c_str(), reason.c_str(),
            error.message().c_str());
    return false;
  }
  qw::log("games service: '%s' is damaged (%s); moved it to '%s' and started afresh", path.c_str(),
          reason.c_str(), aside.c_str());
  return true;
}

}  // namespace

std::unique_ptr<GamesServiceStore> GamesServiceStore::open(const std::string& path) {
  sqlite3* database = nullptr;
  std::string reason;
  OpenResult result = tryOpen(path, database, reason);
  if (result == OpenResult::Damaged) {
    // There is a single retry: if the old file cannot be moved, or the fresh one is not usable
    // either, open() returns null.
    result = setAside(path, reason) ? tryOpen(path, database, reason) : OpenResult::Failed;
  }
  if (result != OpenResult::Ok) {
    qw::log("games service: cannot use '%s' (%s)", path.c_str(), reason.c_str());
    return nullptr;
  }
  return std::unique_ptr<GamesServiceStore>(new GamesServiceStore(database, path));
}

GamesServiceStore::~GamesServiceStore() { sqlite3_close_v2(database_); }

bool GamesServiceStore::submitScore(const std::string& leaderboardId, double score, int64_t now) {
  // Every SET expression sees the row as it was before the update, so best_set_at is compared with
  // the old best. With 50 set at time 100, a 70 at time 200 stores 70 and 200; a 60 at time 300
  // then changes only the count, now 3. An equal score keeps the earlier time, because the
  // comparison is strict.
  Statement upsert(
      database_,
      "INSERT INTO leaderboards(id, best, submissions, best_set_at) VALUES(?1, ?2, 1, ?3) "
      "ON CONFLICT(id) DO UPDATE SET "
      "  best_set_at = CASE WHEN excluded.best > best THEN excluded.best_set_at ELSE best_set_at END,"
      "  best = max(best, excluded.best),"
      "  submissions = submissions + 1");
  upsert.bind(1, leaderboardId).bind(2, score).bind(3, now);
  if (!upsert.run()) {
    qw::log("games service: cannot record a score for '%s': %s", leaderboardId.c_str(), upsert.error());
    return false;
  }
  return true;
}

bool GamesServiceStore::unlockAchievement(const std::string& achievementId, int64_t now) {
  // A repeated report raises only the count; unlocked_at is not in the SET list and keeps the
  // first time.
  Statement upsert(database_,
                   "INSERT INTO achievements(id, unlocked_at, reports) VALUES(?1, ?2, 1) "
                   "ON CONFLICT(id) DO UPDATE SET reports = reports + 1");
  upsert.bind(1, achievementId).bind(2, now);
  if (!upsert.run()) {
    qw::log("games service: cannot record achievement '%s': %s", achievementId.c_str(), upsert.error());
    return false;
  }
  return true;
}

std::vector<LeaderboardRecord> GamesServiceStore::leaderboards() const {
  std::vector<LeaderboardRecord> records;
  Statement select(database_, "SELECT id, best, submissions, best_set_at FROM leaderboards ORDER BY id");
  while (select.step())
    records.push_back({select.text(0), select.real(1), select.integer(2), select.integer(3)});
  return records;
}

std::optional<LeaderboardRecord> GamesServiceStore::leaderboard(const std::string& leaderboardId) const {
  Statement select(database_, "SELECT id, best, submissions, best_set_at FROM leaderboards WHERE id = ?1");
  select.bind(1, leaderboardId);
  if (!select.step()) return std::nullopt;
  return LeaderboardRecord{select.text(0), select.real(1), select.integer(2), select.integer(3)};
}

std::vector<AchievementRecord> GamesServiceStore::achievements() const {
  std::vector<AchievementRecord> records;
  Statement select(database_, "SELECT id, unlocked_at, reports FROM achievements ORDER BY unlocked_at, id");
  while (select.step()) records.push_back({select.text(0), select.integer(1), select.integer(2)});
  return records;
}

}  // namespace qw::plugin
