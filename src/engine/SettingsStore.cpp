#include "engine/SettingsStore.h"

#include <sqlite3.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cinttypes>
#include <cmath>
#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <limits>
#include <mutex>
#include <system_error>
#include <thread>
#include <utility>
#include <vector>

#include "engine/DamagedFile.h"
#include "engine/FileUtils.h"
#include "engine/Log.h"

namespace qw {
namespace {

// With QUIZWAY_STORE_TRACE=1 every write says on stderr when it starts and
// when it is committed, unbuffered, so a process killed at any moment leaves
// a true account of what it had committed (the kill test checks it).
void trace(const char* what, std::string_view key, bool isReal, int64_t integer, double real) {
  static const bool enabled = [] {
    const char* flag = std::getenv("QUIZWAY_STORE_TRACE");
    return flag && flag[0] == '1';
  }();
  if (!enabled) return;
  char line[512];
  const int keyBytes = static_cast<int>(std::min<std::size_t>(key.size(), 256));
  const int length = isReal ? std::snprintf(line, sizeof line, "store: %s %.*s real %.17g\n", what, keyBytes,
                                            key.data(), real)
                            : std::snprintf(line, sizeof line, "store: %s %.*s integer %" PRId64 "\n", what,
                                            keyBytes, key.data(), integer);
  if (length > 0) (void)!::write(STDERR_FILENO, line, static_cast<std::size_t>(std::min<int>(length, 511)));
}

constexpr const char* kFileName = "settings.sqlite";
constexpr int kBusyTimeoutMs = 200;  // only a second copy of the game could hold the lock
constexpr const char* kMemory = ":memory:";
// Without a flush the log still gets checkpointed now and then, so that it
// never grows past a few megabytes.
constexpr int kWritesBetweenCheckpoints = 500;
// A checkpoint that finds the log this long (pages of 4 KB: a megabyte) and
// copies all of it starts the log over. QUIZWAY_STORE_LOG_PAGES sets another
// length, so that the kill test can have it started over every few writes.
constexpr int kLogPagesToStartOver = 256;

int logPagesToStartOver() {
  const char* asked = std::getenv("QUIZWAY_STORE_LOG_PAGES");
  const int pages = asked ? std::atoi(asked) : 0;
  return pages > 0 ? pages : kLogPagesToStartOver;
}

bool isDamageCode(int code) {
  const int primary = code & 0xFF;
  return primary == SQLITE_NOTADB || primary == SQLITE_CORRUPT;
}

// Runs a statement that returns at most one text column; `answer` gets its
// first row. Returns the SQLite result code of the whole run.
int queryText(sqlite3* database, const char* sql, std::string& answer) {
  sqlite3_stmt* statement = nullptr;
  int code = sqlite3_prepare_v2(database, sql, -1, &statement, nullptr);
  if (code != SQLITE_OK) return code;
  answer.clear();
  bool first = true;
  while ((code = sqlite3_step(statement)) == SQLITE_ROW) {
    if (first) {
      const unsigned char* text = sqlite3_column_text(statement, 0);
      answer = text ? reinterpret_cast<const char*>(text) : "";
      first = false;
    }
  }
  sqlite3_finalize(statement);
  return code == SQLITE_DONE ? SQLITE_OK : code;
}

// Makes an emptied log's new length last through a power cut, so that the
// next write, which syncs nothing, never lands among old frames.
int syncLog(sqlite3* database) {
  sqlite3_file* logFile = nullptr;
  const int code = sqlite3_file_control(database, "main", SQLITE_FCNTL_JOURNAL_POINTER, &logFile);
  if (code != SQLITE_OK || !logFile || !logFile->pMethods) return code;
  return logFile->pMethods->xSync(logFile, SQLITE_SYNC_NORMAL);
}

std::string errorText(sqlite3* database, int code) {
  return database ? sqlite3_errmsg(database) : sqlite3_errstr(code);
}

// A forked copy of the store cannot join a thread that stayed in the parent:
// the handle is kept, never destroyed.
void abandon(std::thread thread) {
  static auto* abandoned = new std::vector<std::thread>;
  abandoned->push_back(std::move(thread));
}

}  // namespace

// Runs the checkpoints flush() asks for, on a thread of its own with its own
// connection, so that their fsyncs never hold up a frame. Requests made while
// one runs are served by one more run, not one each.
//
// The game's connection writes with synchronous=OFF and must never start the
// log over: that is the one step of a commit that syncs (the log's new
// header), and without the sync a power cut could bring back old frames over
// pages a checkpoint already wrote. So this thread always holds a read on
// the log (a "guard") from before each checkpoint; a writer that finds the
// log fully copied but read by someone appends instead of starting over.
// Once the log is long and all copied, this thread starts it over itself,
// between two writes of the game (see startLogOver). The log is emptied when
// the store opens and deleted when it closes.
class SettingsStore::Checkpointer {
 public:
  // Nothing when the connections or the thread cannot be had: the store
  // then checkpoints on the caller's thread, as it would without one.
  static std::unique_ptr<Checkpointer> start(const std::string& path) {
    std::unique_ptr<Checkpointer> checkpointer(new Checkpointer);
    checkpointer->pagesToStartOver_ = logPagesToStartOver();
    for (sqlite3** database :
         {&checkpointer->database_, &checkpointer->guards_[0], &checkpointer->guards_[1]}) {
      if (sqlite3_open_v2(path.c_str(), database, SQLITE_OPEN_READWRITE | SQLITE_OPEN_FULLMUTEX, nullptr) !=
          SQLITE_OK)
        return nullptr;
      sqlite3_busy_timeout(*database, kBusyTimeoutMs);
      sqlite3_wal_autocheckpoint(*database, 0);
      // A connection finds the log only when it first reads; until then a
      // checkpoint does nothing.
      std::string mode;
      if (queryText(*database, "PRAGMA journal_mode", mode) != SQLITE_OK || mode != "wal") return nullptr;
    }
    // Checkpoints still sync; the write that starts the log over syncs only
    // the log's new header. It writes the schema version the file has.
    std::string version;
    if (sqlite3_exec(checkpointer->database_, "PRAGMA synchronous=NORMAL", nullptr, nullptr, nullptr) !=
            SQLITE_OK ||
        queryText(checkpointer->database_, "PRAGMA user_version", version) != SQLITE_OK)
      return nullptr;
    checkpointer->startOverWrite_ = "PRAGMA user_version=" + std::to_string(std::atoi(version.c_str()));
    try {
      checkpointer->thread_ = std::thread([self = checkpointer.get()] { self->run(); });
    } catch (const std::system_error&) {
      return nullptr;
    }
    return checkpointer;
  }

  ~Checkpointer() {
    stop();
    for (sqlite3* guard : guards_) sqlite3_close_v2(guard);
    sqlite3_close_v2(database_);
  }
  Checkpointer(const Checkpointer&) = delete;
  Checkpointer& operator=(const Checkpointer&) = delete;

  void request() {
    {
      const std::lock_guard lock(mutex_);
      requested_ = true;
    }
    wake_.notify_one();
  }

  // Runs a last checkpoint of the whole log and ends the thread.
  void stop() {
    if (!thread_.joinable()) return;
    if (owner_ != ::getpid()) {
      abandon(std::move(thread_));
      return;
    }
    {
      const std::lock_guard lock(mutex_);
      stopping_ = true;
    }
    wake_.notify_one();
    thread_.join();
  }

  // Held by the game's connection for each write, and here only while a
  // guard begins its read (no I/O but the shared-memory index).
  std::mutex& writeTurn() { return writeTurn_; }
  // Called with the write turn held, after each write to the log.
  void wrote() { ++writes_; }
  // Called with the write turn held, before a write: true once after this
  // thread failed to start the log over and left it unread (the game's
  // connection must then sync a log it starts over itself).
  bool takeUnguarded() { return unguarded_.exchange(false); }

  // What went wrong since the last call, for the caller's log (the log is
  // not for this thread to write).
  std::string takeFailure() {
    const std::lock_guard lock(mutex_);
    return std::exchange(failure_, {});
  }

 private:
  Checkpointer() = default;

  void run() {
    std::unique_lock lock(mutex_);
    for (;;) {
      const auto asked = [this] { return requested_ || stopping_; };
      if (startOverDue_) {
        wake_.wait_for(lock, kQuietBeforeStartOver, asked);
      } else {
        wake_.wait(lock, asked);
      }
      const bool last = stopping_;
      const bool requested = std::exchange(requested_, false);
      lock.unlock();
      const std::string failure = last || requested ? checkpoint(last) : startOverIfQuiet();
      lock.lock();
      if (!failure.empty()) failure_ = failure;
      if (last) return;
    }
  }

  std::string checkpoint(bool last) {
    std::string failure;
    if (last) {
      endGuard();  // the game no longer writes: the last copy takes every frame
    } else if (!renewGuard(failure)) {
      return failure;
    }
    int logPages = 0;
    int copiedPages = 0;
    const int code =
        sqlite3_wal_checkpoint_v2(database_, nullptr, SQLITE_CHECKPOINT_PASSIVE, &logPages, &copiedPages);
    if (code != SQLITE_OK) return sqlite3_errmsg(database_);
    if (last) return failure;
    // A long log, all copied, is started over after a quiet moment, when a
    // write is least likely to come and wait; one twice as long (writes that
    // leave no quiet moment, as a run faster than real time does) at once.
    startOverDue_ = logPages >= pagesToStartOver_ && copiedPages == logPages;
    if (startOverDue_ && logPages >= 2 * pagesToStartOver_ && startLogOver(failure) == StartOver::Done)
      startOverDue_ = false;
    return failure;
  }

  std::string startOverIfQuiet() {
    std::string failure;
    switch (startLogOver(failure)) {
      case StartOver::Done:
        startOverDue_ = false;
        return failure;
      case StartOver::Busy:
        return failure;
      case StartOver::Written:
        return checkpoint(false);  // copy those pages first
    }
    return failure;
  }

  enum class StartOver {
    Done,     // emptied, or failed for good (told)
    Busy,     // a write is under way
    Written,  // pages were written since the log was all copied
  };

  // Starts the log, all of it copied, over from its first page while no
  // write is under way: this connection's write finds the log unread and
  // starts it over, syncing its new header before any page goes after it,
  // so a power cut can never mix old pages with new ones, and the game's
  // writes that follow sync nothing. A write that comes meanwhile waits for
  // that one sync. The file keeps its length and is written over.
  StartOver startLogOver(std::string& failure) {
    const std::unique_lock turn(writeTurn_, std::try_to_lock);
    if (!turn.owns_lock()) return StartOver::Busy;
    if (writes_ != guardedWrites_) return StartOver::Written;
    endGuard();
    if (sqlite3_exec(database_, startOverWrite_.c_str(), nullptr, nullptr, nullptr) != SQLITE_OK) {
      failure = std::string("cannot start the log over: ") + sqlite3_errmsg(database_);
      unguarded_ = true;
    }
    return StartOver::Done;
  }

  // Begins a read on the log as it is now, then ends the older one: some
  // read always covers the frames a checkpoint may copy. False when nothing
  // was written since the current guard began (nothing new to copy).
  bool renewGuard(std::string& failure) {
    const int next = guard_ < 0 ? 0 : 1 - guard_;
    {
      const std::lock_guard turn(writeTurn_);
      if (guard_ >= 0 && writes_ == guardedWrites_) return false;
      if (sqlite3_exec(guards_[next], "BEGIN; SELECT count(*) FROM sqlite_master", nullptr, nullptr,
                       nullptr) != SQLITE_OK) {
        failure = std::string("no read on the log: ") + sqlite3_errmsg(guards_[next]);
        sqlite3_exec(guards_[next], "ROLLBACK", nullptr, nullptr, nullptr);
        return false;
      }
      guardedWrites_ = writes_;
    }
    endGuard();
    guard_ = next;
    return true;
  }

  void endGuard() {
    if (guard_ >= 0) sqlite3_exec(guards_[guard_], "COMMIT", nullptr, nullptr, nullptr);
    guard_ = -1;
  }

  // About six frames of the game at its own pace; many more when it runs
  // faster than real time, where a late start-over costs no frame.
  static constexpr std::chrono::milliseconds kQuietBeforeStartOver{100};

  sqlite3* database_ = nullptr;
  sqlite3* guards_[2] = {nullptr, nullptr};
  int guard_ = -1;  // which guard holds a read, or none
  int pagesToStartOver_ = kLogPagesToStartOver;
  std::string startOverWrite_;
  bool startOverDue_ = false;  // this thread's own
  std::atomic<bool> unguarded_{false};
  const pid_t owner_ = ::getpid();
  std::thread thread_;
  std::mutex mutex_;
  std::condition_variable wake_;
  bool requested_ = false;
  bool stopping_ = false;
  std::string failure_;
  std::mutex writeTurn_;
  std::uint64_t writes_ = 0;
  std::uint64_t guardedWrites_ = 0;  // writes_ when the current guard began
};

SettingsStore* SettingsStore::getInstance() {
  static SettingsStore instance;
  return &instance;
}

SettingsStore::SettingsStore() = default;
SettingsStore::~SettingsStore() { close(); }

void SettingsStore::close() {
  // The last checkpoint first; the background connection closes last, so
  // that any copy made at close is one that syncs.
  if (checkpointer_) checkpointer_->stop();
  reportCheckpointFailure();
  if (upsert_) sqlite3_finalize(upsert_);
  upsert_ = nullptr;
  if (database_) {
    if (checkpointer_) sqlite3_exec(database_, "PRAGMA synchronous=NORMAL", nullptr, nullptr, nullptr);
    sqlite3_close_v2(database_);
  }
  database_ = nullptr;
  checkpointer_.reset();
  writesSinceCheckpoint_ = 0;
  persistent_ = false;
  values_.clear();
}

void SettingsStore::startCheckpointer() {
  // Only a log-mode file can be checkpointed while it is written, and only a
  // thread-safe SQLite can be used from two threads.
  std::string mode;
  if (sqlite3_threadsafe() == 0 || queryText(database_, "PRAGMA journal_mode", mode) != SQLITE_OK ||
      mode != "wal")
    return;
  // A log left by a killed run is copied and emptied here, before the first
  // frame, and the empty log synced: the game's connection then starts from
  // an empty log, never over old frames.
  int logFrames = 0;
  int code = sqlite3_wal_checkpoint_v2(database_, nullptr, SQLITE_CHECKPOINT_TRUNCATE, &logFrames, nullptr);
  if (code == SQLITE_OK && logFrames > 0) code = syncLog(database_);
  if (code != SQLITE_OK) {
    log("SettingsStore: cannot empty the log of '%s' (%s); flush() checkpoints in place", path_.c_str(),
        sqlite3_errmsg(database_));
    return;
  }
  checkpointer_ = Checkpointer::start(path_);
  if (!checkpointer_) {
    log("SettingsStore: no background checkpoints for '%s'; flush() checkpoints in place", path_.c_str());
    return;
  }
  sqlite3_wal_autocheckpoint(database_, 0);
  sqlite3_exec(database_, "PRAGMA synchronous=OFF", nullptr, nullptr, nullptr);
}

void SettingsStore::reportCheckpointFailure() {
  if (!checkpointer_) return;
  const std::string failure = checkpointer_->takeFailure();
  if (!failure.empty()) log("SettingsStore: flush of '%s' failed: %s", path_.c_str(), failure.c_str());
}

void SettingsStore::reset() {
  close();
  path_.clear();
  openAttempted_ = false;
  notice_ = Notice::None;
  noticeReason_.clear();
  noticeWasShown_ = false;
}

SettingsStore::OpenResult SettingsStore::tryOpen(const std::string& path, bool readOnly, std::string& reason,
                                                 bool immutable) {
  const bool inMemory = path == kMemory;
  sqlite3* database = nullptr;
  int flags =
      (readOnly ? SQLITE_OPEN_READONLY : SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE) | SQLITE_OPEN_FULLMUTEX;
  std::string name = path;
  if (immutable) {
    // Without its shared-memory file a log-mode database opens read-only only
    // as an unchanging file; the name becomes a URI, so its own '%', '?' and
    // '#' are escaped.
    name = "file:";
    for (const char c : path) {
      if (c == '%' || c == '?' || c == '#') {
        static constexpr char kHex[] = "0123456789ABCDEF";
        name += '%';
        name += kHex[static_cast<unsigned char>(c) >> 4];
        name += kHex[static_cast<unsigned char>(c) & 15];
      } else {
        name += c;
      }
    }
    name += "?immutable=1";
    flags |= SQLITE_OPEN_URI;
  }
  int code = sqlite3_open_v2(name.c_str(), &database, flags, nullptr);
  if (code != SQLITE_OK) {
    reason = errorText(database, code);
    sqlite3_close_v2(database);
    return OpenResult::Failed;
  }
  sqlite3_busy_timeout(database, kBusyTimeoutMs);

  // The first statement that reads the file: a file that is not a database
  // shows here, and quick_check finds broken pages without reading every row.
  std::string answer;
  code = queryText(database, "PRAGMA quick_check", answer);
  if (code == SQLITE_OK && answer != "ok") {
    reason = "quick_check: " + answer;
    sqlite3_close_v2(database);
    return OpenResult::Damaged;
  }

  // A database that holds a "settings" table of some other shape is not ours:
  // find that out before anything below writes to the file.
  bool hasTable = false;
  if (code == SQLITE_OK) {
    code = queryText(database,
                     "SELECT count(*) FROM sqlite_master WHERE type = 'table' AND name = 'settings'", answer);
    hasTable = code == SQLITE_OK && answer != "0";
    if (hasTable) {
      sqlite3_stmt* probe = nullptr;
      code = sqlite3_prepare_v2(database, "SELECT key, value FROM settings", -1, &probe, nullptr);
      sqlite3_finalize(probe);
      if (code != SQLITE_OK && !isDamageCode(code)) {
        reason = std::string("not a settings store: ") + sqlite3_errmsg(database);
        sqlite3_close_v2(database);
        return OpenResult::Damaged;
      }
    }
  }
  // A newer game may have changed what the values mean: read them, never
  // write over them.
  int version = 0;
  if (code == SQLITE_OK) {
    code = queryText(database, "PRAGMA user_version", answer);
    if (code == SQLITE_OK) version = std::atoi(answer.c_str());
    if (code == SQLITE_OK && version > kSchemaVersion && !readOnly) {
      reason = "written by a newer version (schema " + answer + ", this game knows " +
               std::to_string(kSchemaVersion) + ")";
      sqlite3_close_v2(database);
      return OpenResult::Newer;
    }
  }

  // Every step that writes tells whether the file can be written at all; a
  // refusal there means the values of this run cannot be kept, not damage.
  bool writable = !readOnly && !inMemory && sqlite3_db_readonly(database, "main") == 0;
  std::string cannotWrite = readOnly || inMemory ? "" : "the file is read-only";
  auto writeStep = [&](const char* sql) {
    if (code != SQLITE_OK || !writable) return;
    const int step = sqlite3_exec(database, sql, nullptr, nullptr, nullptr);
    if (step == SQLITE_OK || isDamageCode(step)) {
      code = step;
      return;
    }
    writable = false;
    cannotWrite = sqlite3_errmsg(database);
    sqlite3_exec(database, "ROLLBACK", nullptr, nullptr, nullptr);
  };
  if (code == SQLITE_OK && writable) {
    const int step = queryText(database, "PRAGMA journal_mode=WAL", answer);
    if (step == SQLITE_OK && answer != "wal")
      log("SettingsStore: '%s' kept journal mode '%s'", path.c_str(), answer.c_str());
  }
  writeStep("PRAGMA synchronous=NORMAL");
  writeStep("CREATE TABLE IF NOT EXISTS settings(key TEXT PRIMARY KEY NOT NULL, value) WITHOUT ROWID");
  if (version == 0) {
    const std::string stamp = "PRAGMA user_version=" + std::to_string(kSchemaVersion);
    writeStep(stamp.c_str());
  }
  // A row changed and rolled back: in a folder that cannot take the journal
  // this fails although the file itself is writable.
  writeStep("BEGIN IMMEDIATE; INSERT OR REPLACE INTO settings(key, value) VALUES('', 0); ROLLBACK");
  if (inMemory && code == SQLITE_OK) {
    code = sqlite3_exec(
        database, "CREATE TABLE IF NOT EXISTS settings(key TEXT PRIMARY KEY NOT NULL, value) WITHOUT ROWID",
        nullptr, nullptr, nullptr);
    hasTable = true;
  }
  if (writable) hasTable = true;

  sqlite3_stmt* upsert = nullptr;
  if (code == SQLITE_OK && (writable || inMemory)) {
    code = sqlite3_prepare_v3(database,
                              "INSERT INTO settings(key, value) VALUES(?1, ?2) "
                              "ON CONFLICT(key) DO UPDATE SET value = excluded.value",
                              -1, SQLITE_PREPARE_PERSISTENT, &upsert, nullptr);
  }
  std::unordered_map<std::string, Stored, KeyHash, std::equal_to<>> loaded;
  sqlite3_stmt* select = nullptr;
  if (code == SQLITE_OK && hasTable)
    code = sqlite3_prepare_v2(database, "SELECT key, value FROM settings", -1, &select, nullptr);
  if (code == SQLITE_OK && select) {
    while ((code = sqlite3_step(select)) == SQLITE_ROW) {
      const unsigned char* key = sqlite3_column_text(select, 0);
      const int keyBytes = sqlite3_column_bytes(select, 0);
      const int type = sqlite3_column_type(select, 1);
      if (!key || type == SQLITE_NULL) continue;
      Stored stored;
      if (type == SQLITE_INTEGER) {
        stored.integer = sqlite3_column_int64(select, 1);
      } else {
        stored.isReal = true;  // reals, and text or blobs put there by hand (read as their leading number)
        stored.real = sqlite3_column_double(select, 1);
      }
      loaded.insert_or_assign(
          std::string(reinterpret_cast<const char*>(key), static_cast<std::size_t>(keyBytes)), stored);
    }
    if (code == SQLITE_DONE) code = SQLITE_OK;
  }
  sqlite3_finalize(select);

  if (code != SQLITE_OK) {
    reason = errorText(database, code);
    sqlite3_finalize(upsert);
    sqlite3_close_v2(database);
    return isDamageCode(code) ? OpenResult::Damaged : OpenResult::Failed;
  }
  database_ = database;
  upsert_ = upsert;
  persistent_ = writable;
  values_ = std::move(loaded);
  reason = cannotWrite;
  return OpenResult::Ok;
}

void SettingsStore::raise(Notice notice, const std::string& reason) {
  if (noticeWasShown_ || notice_ != Notice::None) return;
  notice_ = notice;
  noticeReason_ = reason;
}

void SettingsStore::noticeShown() {
  if (notice_ == Notice::Damaged && persistent_) setIntegerForKey(kDamagedNoticeKey, 0);
  notice_ = Notice::None;
  noticeWasShown_ = true;
}

bool SettingsStore::setAside(const std::string& path, const std::string& reason) {
  std::error_code error;
  const std::string aside = setAsideDamagedFile(path, error);
  if (error) {
    log("SettingsStore: '%s' is damaged (%s) and cannot be moved aside: %s", path.c_str(), reason.c_str(),
        error.message().c_str());
    return false;
  }
  log("SettingsStore: '%s' is damaged (%s); moved it to '%s' and started a fresh store", path.c_str(),
      reason.c_str(), aside.c_str());
  return true;
}

bool SettingsStore::open(const std::string& path) {
  close();
  openAttempted_ = true;
  path_ = path;
  notice_ = Notice::None;
  noticeReason_.clear();
  noticeWasShown_ = false;
  std::string reason;
  OpenResult result = tryOpen(path, false, reason);
  if (result == OpenResult::Damaged) {
    const std::string damage = reason;
    result = setAside(path, reason) ? tryOpen(path, false, reason) : OpenResult::Failed;
    // Remembered in the fresh file, so a run that ends before any screen
    // showed it still tells the player next time.
    if (result == OpenResult::Ok && persistent_) setIntegerForKey(kDamagedNoticeKey, 1);
    if (result == OpenResult::Ok) raise(Notice::Damaged, damage);
  }
  // A file that cannot be written may still be read: the player's progress
  // shows, and is kept as it was.
  auto openToRead = [&] {
    std::string why;
    OpenResult read = tryOpen(path, true, why);
    if (read != OpenResult::Ok && path != kMemory) read = tryOpen(path, true, why, true);
    return read;
  };
  if (result == OpenResult::Newer) {
    const std::string newer = reason;
    result = openToRead();
    if (result == OpenResult::Ok) {
      log("SettingsStore: '%s' was %s; it is used read-only", path.c_str(), newer.c_str());
      raise(Notice::NewerVersion, newer);
    }
  }
  if (result == OpenResult::Failed && path != kMemory) {
    std::error_code missing;
    if (std::filesystem::exists(path, missing) && openToRead() == OpenResult::Ok) result = OpenResult::Ok;
  }
  if (result == OpenResult::Ok) {
    if (!persistent_ && notice_ == Notice::None && path != kMemory) {
      log("SettingsStore: '%s' cannot be written (%s); settings of this run will not be kept", path.c_str(),
          reason.c_str());
      raise(Notice::ReadOnly, reason);
    }
    if (persistent_ && getIntegerForKey(kDamagedNoticeKey) != 0) raise(Notice::Damaged, "");
    if (persistent_) startCheckpointer();
    return true;
  }
  log("SettingsStore: cannot use '%s' (%s); settings of this run will not be kept", path.c_str(),
      reason.c_str());
  raise(Notice::Unavailable, reason);
  if (tryOpen(kMemory, false, reason) != OpenResult::Ok)
    log("SettingsStore: no store at all (%s)", reason.c_str());
  return false;
}

void SettingsStore::ensureOpen() {
  if (openAttempted_) return;
  const std::string folder = FileUtils::getInstance()->getWritablePath();
  // With no data folder at all, play on with a store of this run only.
  open(folder.empty() ? std::string(kMemory) : folder + kFileName);
}

const SettingsStore::Stored* SettingsStore::find(std::string_view key) {
  ensureOpen();
  const auto it = values_.find(key);
  return it == values_.end() ? nullptr : &it->second;
}

void SettingsStore::write(std::string_view key, const Stored& value) {
  ensureOpen();
  auto it = values_.find(key);
  if (it != values_.end()) {
    const Stored& old = it->second;
    const bool same =
        old.isReal == value.isReal && (value.isReal ? old.real == value.real : old.integer == value.integer);
    if (same) return;
    it->second = value;
  } else {
    values_.emplace(std::string(key), value);
  }
  if (!upsert_) return;
  sqlite3_bind_text(upsert_, 1, key.data(), static_cast<int>(key.size()), SQLITE_STATIC);
  if (value.isReal) {
    sqlite3_bind_double(upsert_, 2, value.real);
  } else {
    sqlite3_bind_int64(upsert_, 2, value.integer);
  }
  trace("write", key, value.isReal, value.integer, value.real);
  std::unique_lock<std::mutex> turn;
  if (checkpointer_) {
    turn = std::unique_lock(checkpointer_->writeTurn());
    if (checkpointer_->takeUnguarded())
      sqlite3_exec(database_, "PRAGMA synchronous=NORMAL", nullptr, nullptr, nullptr);
  }
  const int code = sqlite3_step(upsert_);
  if (checkpointer_) {
    checkpointer_->wrote();
    turn.unlock();
    if (++writesSinceCheckpoint_ >= kWritesBetweenCheckpoints) {
      writesSinceCheckpoint_ = 0;
      checkpointer_->request();
    }
  }
  if (code == SQLITE_DONE && persistent_) trace("commit", key, value.isReal, value.integer, value.real);
  if (code != SQLITE_DONE) {
    const std::string printable(key);
    log("SettingsStore: cannot write '%s': %s", printable.c_str(), sqlite3_errmsg(database_));
    if (persistent_) raise(Notice::WriteFailed, sqlite3_errmsg(database_));
  }
  sqlite3_reset(upsert_);
  sqlite3_clear_bindings(upsert_);
}

bool SettingsStore::hasKey(std::string_view key) { return find(key) != nullptr; }

int SettingsStore::getIntegerForKey(std::string_view key) {
  const Stored* stored = find(key);
  if (!stored) return 0;
  constexpr auto kMin = std::numeric_limits<int>::min();
  constexpr auto kMax = std::numeric_limits<int>::max();
  if (!stored->isReal) return static_cast<int>(std::clamp<std::int64_t>(stored->integer, kMin, kMax));
  if (std::isnan(stored->real)) return 0;
  return static_cast<int>(
      std::clamp(std::trunc(stored->real), static_cast<double>(kMin), static_cast<double>(kMax)));
}

bool SettingsStore::getBoolForKey(std::string_view key) {
  const Stored* stored = find(key);
  if (!stored) return false;
  return stored->isReal ? stored->real != 0.0 : stored->integer != 0;
}

double SettingsStore::getDoubleForKey(std::string_view key) {
  const Stored* stored = find(key);
  if (!stored) return 0.0;
  return stored->isReal ? stored->real : static_cast<double>(stored->integer);
}

float SettingsStore::getFloatForKey(std::string_view key) { return static_cast<float>(getDoubleForKey(key)); }

void SettingsStore::setIntegerForKey(std::string_view key, int value) {
  write(key, Stored{false, value, 0.0});
}
void SettingsStore::setBoolForKey(std::string_view key, bool value) {
  write(key, Stored{false, value ? 1 : 0, 0.0});
}
void SettingsStore::setFloatForKey(std::string_view key, float value) { write(key, Stored{true, 0, value}); }
void SettingsStore::setDoubleForKey(std::string_view key, double value) {
  write(key, Stored{true, 0, value});
}

void SettingsStore::flush() {
  ensureOpen();
  if (!database_ || !persistent_) return;
  if (checkpointer_) {
    reportCheckpointFailure();
    writesSinceCheckpoint_ = 0;
    checkpointer_->request();
    return;
  }
  const int code = sqlite3_wal_checkpoint_v2(database_, nullptr, SQLITE_CHECKPOINT_PASSIVE, nullptr, nullptr);
  if (code != SQLITE_OK)
    log("SettingsStore: flush of '%s' failed: %s", path_.c_str(), sqlite3_errmsg(database_));
}

}  // namespace qw
