#include <gtest/gtest.h>
#include <sqlite3.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <climits>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "engine/FileUtils.h"
#include "engine/SettingsStore.h"
#include "support/FileBytes.h"
#include "support/LogCapture.h"
#include "support/ScopedEnvironment.h"
#include "support/SqliteFaults.h"
#include "support/TempFolder.h"

namespace qw {
namespace {

namespace fs = std::filesystem;

using test::LogCapture;

using test::readBytes;
using test::ScopedEnvironment;

void writeBytes(const std::string& path, const std::string& bytes) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out << bytes;
}

class SettingsStoreTest : public ::testing::Test {
 protected:
  test::TempFolder folder_{"quizway-store"};
  std::string directory_ = folder_.string();
  std::string path_ = directory_ + "/settings.sqlite";
};

TEST_F(SettingsStoreTest, KeysNeverWrittenReadAsZero) {
  SettingsStore store;
  ASSERT_TRUE(store.open(path_));
  EXPECT_EQ(store.getIntegerForKey("Gems_number"), 0);
  EXPECT_FALSE(store.getBoolForKey("firstTimeRunningLoad"));
  EXPECT_EQ(store.getFloatForKey("musicVolume"), 0.0f);
  EXPECT_EQ(store.getDoubleForKey("savedTimeKey"), 0.0);
  EXPECT_FALSE(store.hasKey("Gems_number"));
}

TEST_F(SettingsStoreTest, ValuesSurviveClosingAndReopening) {
  {
    SettingsStore store;
    ASSERT_TRUE(store.open(path_));
    store.setIntegerForKey("Gems_number", 10);
    store.setIntegerForKey("Gems_number", 9);  // the second write replaces the first
    store.setIntegerForKey("min", INT_MIN);
    store.setIntegerForKey("max", INT_MAX);
    store.setBoolForKey("isCharacter0Unloched", true);
    store.setBoolForKey("gameADsLunched", false);
    store.setFloatForKey("musicVolume", 0.1f);
    store.setDoubleForKey("savedTimeKey", 1714564215.0);
    store.setDoubleForKey("huge", 1e300);
    store.setIntegerForKey("zero", 0);
  }
  SettingsStore store;
  ASSERT_TRUE(store.open(path_));
  EXPECT_EQ(store.getIntegerForKey("Gems_number"), 9);
  EXPECT_EQ(store.getIntegerForKey("min"), INT_MIN);
  EXPECT_EQ(store.getIntegerForKey("max"), INT_MAX);
  EXPECT_TRUE(store.getBoolForKey("isCharacter0Unloched"));
  EXPECT_TRUE(store.hasKey("gameADsLunched"));
  EXPECT_FALSE(store.getBoolForKey("gameADsLunched"));
  EXPECT_EQ(store.getFloatForKey("musicVolume"), 0.1f);  // exactly the float that was set
  EXPECT_EQ(store.getDoubleForKey("savedTimeKey"), 1714564215.0);
  EXPECT_EQ(store.getDoubleForKey("huge"), 1e300);
  EXPECT_TRUE(store.hasKey("zero"));
}

enum class Ending { ExitWithoutClosing, KillSelf };

// Plays on a fresh store in a child process that then ends as `ending` says:
// no destructor, no close, no flush.
::testing::AssertionResult playInAChildThatEnds(const std::string& path, Ending ending,
                                                const std::function<void(SettingsStore&)>& play) {
  std::error_code ignored;
  for (const char* suffix : {"", "-wal", "-shm"}) fs::remove(path + suffix, ignored);
  const pid_t child = ::fork();
  if (child == -1) return ::testing::AssertionFailure() << "fork failed";
  if (child == 0) {
    SettingsStore store;
    if (!store.open(path)) ::_exit(3);
    play(store);
    if (ending == Ending::KillSelf) ::raise(SIGKILL);
    ::_exit(0);
  }
  int status = 0;
  if (::waitpid(child, &status, 0) != child) return ::testing::AssertionFailure() << "the child was lost";
  const bool endedSo = ending == Ending::KillSelf ? WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL
                                                  : WIFEXITED(status) && WEXITSTATUS(status) == 0;
  if (!endedSo) return ::testing::AssertionFailure() << "the child ended with wait status " << status;
  return ::testing::AssertionSuccess();
}

// A crash or a kill between two writes must lose neither: each set commits.
TEST_F(SettingsStoreTest, ProcessKilledBetweenWritesLosesNeither) {
  for (const Ending ending : {Ending::ExitWithoutClosing, Ending::KillSelf}) {
    SCOPED_TRACE(ending == Ending::KillSelf ? "SIGKILL" : "_exit");
    ASSERT_TRUE(playInAChildThatEnds(path_, ending, [](SettingsStore& store) {
      store.setIntegerForKey("Gems_number", 17);
      store.setDoubleForKey("savedTimeKey", 12345.5);
    }));
    SettingsStore store;
    ASSERT_TRUE(store.open(path_));
    EXPECT_EQ(store.getIntegerForKey("Gems_number"), 17);
    EXPECT_EQ(store.getDoubleForKey("savedTimeKey"), 12345.5);
  }
}

void writeNotADatabase(const std::string& path) {
  writeBytes(path, std::string(8192, 'x') + "settings of another era");
}

void writeBrokenPages(const std::string& path) {
  {
    SettingsStore store;
    ASSERT_TRUE(store.open(path));
    for (int i = 0; i < 2000; ++i) store.setIntegerForKey("counter" + std::to_string(i), i);
  }
  std::string bytes = readBytes(path);
  ASSERT_GT(bytes.size(), 4u * 4096u);
  for (std::size_t i = 2 * 4096; i < 3 * 4096; ++i) bytes[i] = static_cast<char>(0xA5);
  writeBytes(path, bytes);
}

void writeForeignDatabase(const std::string& path) {
  sqlite3* database = nullptr;
  ASSERT_EQ(sqlite3_open(path.c_str(), &database), SQLITE_OK);
  ASSERT_EQ(
      sqlite3_exec(database, "CREATE TABLE settings(name, number); INSERT INTO settings VALUES('a', 1);",
                   nullptr, nullptr, nullptr),
      SQLITE_OK);
  sqlite3_close(database);
}

TEST_F(SettingsStoreTest, DamagedFileIsSetAsideAndPlayStartsFresh) {
  struct Damage {
    const char* label;
    void (*make)(const std::string&);
  };
  const Damage damages[] = {
      {"not a database", writeNotADatabase},
      {"broken pages", writeBrokenPages},
      {"a database of something else", writeForeignDatabase},
  };
  for (const Damage& damage : damages) {
    SCOPED_TRACE(damage.label);
    std::error_code ignored;
    fs::remove_all(directory_, ignored);
    fs::create_directories(directory_);
    damage.make(path_);
    const std::string damagedBytes = readBytes(path_);

    {
      LogCapture log;
      SettingsStore store;
      EXPECT_TRUE(store.open(path_));
      ASSERT_EQ(log.lines.size(), 1u);
      EXPECT_NE(log.lines[0].find(path_), std::string::npos) << log.lines[0];
      EXPECT_NE(log.lines[0].find("damaged"), std::string::npos) << log.lines[0];
      EXPECT_TRUE(readBytes(path_ + ".damaged-1") == damagedBytes);  // kept for inspection, untouched
      EXPECT_EQ(store.getIntegerForKey("counter7"), 0);
      store.setIntegerForKey("Gems_number", 10);
    }
    SettingsStore reopened;
    LogCapture log;
    ASSERT_TRUE(reopened.open(path_));
    EXPECT_TRUE(log.lines.empty());
    EXPECT_EQ(reopened.getIntegerForKey("Gems_number"), 10);
  }
}

TEST_F(SettingsStoreTest, EachDamageGetsItsOwnAsideName) {
  for (int round = 1; round <= 2; ++round) {
    writeNotADatabase(path_);
    LogCapture log;
    SettingsStore store;
    EXPECT_TRUE(store.open(path_));
    EXPECT_TRUE(fs::exists(path_ + ".damaged-" + std::to_string(round)));
  }
  EXPECT_NE(readBytes(path_ + ".damaged-1"), "");
  EXPECT_NE(readBytes(path_ + ".damaged-2"), "");
}

TEST_F(SettingsStoreTest, ReadingWithAnotherTypeConverts) {
  {
    SettingsStore store;
    ASSERT_TRUE(store.open(path_));
    store.setDoubleForKey("real", 2.7);
    store.setDoubleForKey("negativeReal", -2.7);
    store.setDoubleForKey("hugeReal", 1e12);
    store.setFloatForKey("zeroReal", 0.0f);
    store.setIntegerForKey("integer", 5);
    store.setBoolForKey("flag", true);
  }
  // After a reopen, so the types come back from the file, not from memory.
  SettingsStore store;
  ASSERT_TRUE(store.open(path_));
  EXPECT_EQ(store.getIntegerForKey("real"), 2);
  EXPECT_TRUE(store.getBoolForKey("real"));
  EXPECT_FLOAT_EQ(store.getFloatForKey("real"), 2.7f);
  EXPECT_EQ(store.getIntegerForKey("negativeReal"), -2);
  EXPECT_EQ(store.getIntegerForKey("hugeReal"), INT_MAX);
  EXPECT_FALSE(store.getBoolForKey("zeroReal"));
  EXPECT_EQ(store.getDoubleForKey("integer"), 5.0);
  EXPECT_TRUE(store.getBoolForKey("integer"));
  EXPECT_EQ(store.getIntegerForKey("flag"), 1);
  EXPECT_EQ(store.getFloatForKey("flag"), 1.0f);
}

TEST_F(SettingsStoreTest, KeysAreDataNotSql) {
  const std::string hostile = "x'); DROP TABLE settings; --";
  const std::string withNul("a\0b", 3);
  {
    SettingsStore store;
    ASSERT_TRUE(store.open(path_));
    store.setIntegerForKey("starsForLevel1", 3);
    store.setIntegerForKey(hostile, 1);
    store.setIntegerForKey(withNul, 2);
    store.setIntegerForKey("a", 4);  // must stay apart from "a\0b"
    store.setIntegerForKey("çiçek", 5);
  }
  SettingsStore store;
  ASSERT_TRUE(store.open(path_));
  EXPECT_EQ(store.getIntegerForKey("starsForLevel1"), 3);
  EXPECT_EQ(store.getIntegerForKey(hostile), 1);
  EXPECT_EQ(store.getIntegerForKey(withNul), 2);
  EXPECT_EQ(store.getIntegerForKey("a"), 4);
  EXPECT_EQ(store.getIntegerForKey("çiçek"), 5);
}

TEST_F(SettingsStoreTest, UnusableLocationStillKeepsValuesForTheRun) {
  LogCapture log;
  SettingsStore store;
  EXPECT_FALSE(store.open(directory_ + "/missing-folder/settings.sqlite"));
  ASSERT_FALSE(log.lines.empty());
  EXPECT_NE(log.lines.back().find("missing-folder"), std::string::npos);
  store.setIntegerForKey("Gems_number", 3);
  EXPECT_EQ(store.getIntegerForKey("Gems_number"), 3);
  store.flush();
}

TEST_F(SettingsStoreTest, FirstUseOpensTheFileInTheWritableFolder) {
  FileUtils* files = FileUtils::getInstance();
  files->setWritablePath(directory_ + "/data");
  {
    SettingsStore store;
    store.setIntegerForKey("Gems_number", 10);
    store.flush();
    EXPECT_EQ(store.getPath(), directory_ + "/data/settings.sqlite");
  }
  files->setWritablePath("");
  SettingsStore reopened;
  ASSERT_TRUE(reopened.open(directory_ + "/data/settings.sqlite"));
  EXPECT_EQ(reopened.getIntegerForKey("Gems_number"), 10);
}

// Tests give every case its own data folder: after a reset the store must
// follow the folder instead of writing into the previous case's file.
TEST_F(SettingsStoreTest, ResetForgetsTheFileAndFollowsTheNextWritableFolder) {
  FileUtils* files = FileUtils::getInstance();
  SettingsStore store;
  files->setWritablePath(directory_ + "/first");
  store.setIntegerForKey("Gems_number", 10);
  store.reset();
  EXPECT_FALSE(store.isOpen());
  files->setWritablePath(directory_ + "/second");
  EXPECT_EQ(store.getIntegerForKey("Gems_number"), 0);
  EXPECT_EQ(store.getPath(), directory_ + "/second/settings.sqlite");
  files->setWritablePath("");
}

// No data folder at all (not even a private one): play goes on, the values
// live for this run only.
TEST_F(SettingsStoreTest, NoDataFolderKeepsValuesInMemory) {
  ScopedEnvironment temporary("TMPDIR", (directory_ + "/missing/deeper").c_str());
  ScopedEnvironment dataHome("XDG_DATA_HOME", nullptr);
  FileUtils* files = FileUtils::getInstance();
  const std::string name = files->getApplicationName();
  files->setApplicationName("");
  files->setWritablePath("");
  LogCapture log;
  SettingsStore store;
  store.setIntegerForKey("Gems_number", 7);
  EXPECT_EQ(store.getIntegerForKey("Gems_number"), 7);
  EXPECT_TRUE(store.isOpen());
  EXPECT_FALSE(fs::exists(directory_ + "/missing"));
  files->setApplicationName(name);
}

int userVersion(const std::string& path) {
  sqlite3* database = nullptr;
  int version = -1;
  if (sqlite3_open_v2(path.c_str(), &database, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK) {
    sqlite3_stmt* statement = nullptr;
    if (sqlite3_prepare_v2(database, "PRAGMA user_version", -1, &statement, nullptr) == SQLITE_OK &&
        sqlite3_step(statement) == SQLITE_ROW)
      version = sqlite3_column_int(statement, 0);
    sqlite3_finalize(statement);
  }
  sqlite3_close(database);
  return version;
}

TEST_F(SettingsStoreTest, FreshStoreCarriesItsSchemaVersion) {
  {
    SettingsStore store;
    ASSERT_TRUE(store.open(path_));
    EXPECT_TRUE(store.isWritable());
    EXPECT_EQ(store.getNotice(), SettingsStore::Notice::None);
    store.setIntegerForKey("Gems_number", 4);
  }
  EXPECT_EQ(userVersion(path_), SettingsStore::kSchemaVersion);
}

TEST_F(SettingsStoreTest, StoreOfANewerVersionIsReadButNeverChanged) {
  {
    SettingsStore store;
    ASSERT_TRUE(store.open(path_));
    store.setIntegerForKey("Gems_number", 7);
    store.setIntegerForKey("Your-Level", 12);
  }
  sqlite3* database = nullptr;
  ASSERT_EQ(sqlite3_open(path_.c_str(), &database), SQLITE_OK);
  const std::string stamp = "PRAGMA user_version=" + std::to_string(SettingsStore::kSchemaVersion + 1);
  ASSERT_EQ(sqlite3_exec(database, stamp.c_str(), nullptr, nullptr, nullptr), SQLITE_OK);
  sqlite3_close(database);

  {
    LogCapture log;
    SettingsStore store;
    EXPECT_TRUE(store.open(path_));
    EXPECT_EQ(store.getNotice(), SettingsStore::Notice::NewerVersion);
    EXPECT_FALSE(store.isWritable());
    ASSERT_EQ(log.lines.size(), 1u);
    EXPECT_NE(log.lines[0].find("newer"), std::string::npos) << log.lines[0];
    EXPECT_EQ(store.getIntegerForKey("Gems_number"), 7);
    store.setIntegerForKey("Gems_number", 100);  // play goes on with it in memory
    EXPECT_EQ(store.getIntegerForKey("Gems_number"), 100);
    store.flush();
    store.noticeShown();
    EXPECT_EQ(store.getNotice(), SettingsStore::Notice::None);
  }
  EXPECT_EQ(userVersion(path_), SettingsStore::kSchemaVersion + 1);
  SettingsStore reopened;
  ASSERT_TRUE(reopened.open(path_));
  EXPECT_EQ(reopened.getIntegerForKey("Gems_number"), 7);
  EXPECT_EQ(reopened.getNotice(), SettingsStore::Notice::NewerVersion);  // told again at every start
}

TEST_F(SettingsStoreTest, DamageIsToldAtEveryStartUntilShown) {
  writeNotADatabase(path_);
  {
    LogCapture log;
    SettingsStore store;
    ASSERT_TRUE(store.open(path_));
    EXPECT_EQ(store.getNotice(), SettingsStore::Notice::Damaged);
    EXPECT_NE(store.getNoticeReason(), "");
  }  // the run ends before any screen could say it
  {
    SettingsStore store;
    ASSERT_TRUE(store.open(path_));
    EXPECT_EQ(store.getNotice(), SettingsStore::Notice::Damaged);
    store.noticeShown();
    EXPECT_EQ(store.getNotice(), SettingsStore::Notice::None);
  }
  SettingsStore store;
  ASSERT_TRUE(store.open(path_));
  EXPECT_EQ(store.getNotice(), SettingsStore::Notice::None);
}

TEST_F(SettingsStoreTest, ManyEarlierDamagedCopiesAreNeverOverwritten) {
  for (int n = 1; n <= 999; ++n)
    writeBytes(path_ + ".damaged-" + std::to_string(n), "copy " + std::to_string(n));
  writeNotADatabase(path_);
  const std::string damaged = readBytes(path_);
  LogCapture log;
  SettingsStore store;
  ASSERT_TRUE(store.open(path_));
  EXPECT_EQ(readBytes(path_ + ".damaged-999"), "copy 999");
  EXPECT_TRUE(readBytes(path_ + ".damaged-1000") == damaged);
  EXPECT_TRUE(store.isWritable());
}

// Root writes through any mode bits, so the checks run as an ordinary user
// in a child process. Its exit code names the first check that failed.
int checkUnwritableStore(const std::string& folder, const std::string& path) {
  if (::geteuid() == 0 && ::setuid(65534) != 0) return 90;
  if (::access(path.c_str(), W_OK) == 0 && ::access(folder.c_str(), W_OK) == 0) return 91;
  SettingsStore store;
  if (!store.open(path)) return 1;
  if (store.isWritable()) return 2;
  if (store.getNotice() != SettingsStore::Notice::ReadOnly) return 3;
  if (store.getNoticeReason().empty()) return 4;
  if (store.getIntegerForKey("Gems_number") != 5) return 5;
  store.setIntegerForKey("Gems_number", 6);
  if (store.getIntegerForKey("Gems_number") != 6) return 6;
  store.flush();
  store.noticeShown();
  store.setIntegerForKey("Gems_number", 8);
  if (store.getNotice() != SettingsStore::Notice::None) return 7;  // once a run
  return 0;
}

TEST_F(SettingsStoreTest, UnwritableStoreIsFoundAtOpenAndPlayGoesOn) {
  // The game's own files are in log mode; in a read-only folder such a file
  // has no shared-memory file and opens only as an unchanging one.
  enum class Lock { File, Folder, FolderInLogMode };
  for (const Lock lock : {Lock::File, Lock::Folder, Lock::FolderInLogMode}) {
    const char* name = lock == Lock::File ? "file" : lock == Lock::Folder ? "folder" : "folder-log";
    SCOPED_TRACE(name);
    const std::string folder = directory_ + "/" + name;
    const std::string path = folder + "/settings.sqlite";
    fs::create_directories(folder);
    {
      SettingsStore store;
      ASSERT_TRUE(store.open(path));
      store.setIntegerForKey("Gems_number", 5);
    }
    if (lock != Lock::FolderInLogMode) {
      // Back to a plain journal so the read-only folder need not hold the log.
      sqlite3* database = nullptr;
      ASSERT_EQ(sqlite3_open(path.c_str(), &database), SQLITE_OK);
      ASSERT_EQ(sqlite3_exec(database, "PRAGMA journal_mode=DELETE", nullptr, nullptr, nullptr), SQLITE_OK);
      sqlite3_close(database);
    }
    fs::permissions(directory_, fs::perms::all);
    if (lock == Lock::File) {
      fs::permissions(folder, fs::perms::all);
      fs::permissions(path, fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
    } else {
      fs::permissions(path, fs::perms::all);
      fs::permissions(folder, fs::perms::owner_read | fs::perms::owner_exec | fs::perms::group_read |
                                  fs::perms::group_exec | fs::perms::others_read | fs::perms::others_exec);
    }
    const std::string before = readBytes(path);
    const pid_t child = ::fork();
    ASSERT_NE(child, -1);
    if (child == 0) {
      LogCapture quiet;
      ::_exit(checkUnwritableStore(folder, path));
    }
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0) << "the check that failed";
    EXPECT_TRUE(readBytes(path) == before);
    fs::permissions(folder, fs::perms::all);
    fs::permissions(path, fs::perms::owner_read | fs::perms::owner_write);
  }
}

// The value of `key` in the database file alone, as a power cut would leave
// it once the log is lost: read from a copy made without the log.
std::string valueInDatabaseFile(const std::string& path, const std::string& key) {
  const std::string copy = path + ".alone";
  std::error_code ignored;
  for (const char* suffix : {"", "-wal", "-shm"}) fs::remove(copy + suffix, ignored);
  fs::copy_file(path, copy, ignored);
  std::string value = "missing";
  sqlite3* database = nullptr;
  if (sqlite3_open_v2(copy.c_str(), &database, SQLITE_OPEN_READWRITE, nullptr) == SQLITE_OK) {
    sqlite3_stmt* statement = nullptr;
    if (sqlite3_prepare_v2(database, "SELECT value FROM settings WHERE key = ?1", -1, &statement, nullptr) ==
        SQLITE_OK) {
      sqlite3_bind_text(statement, 1, key.c_str(), -1, SQLITE_TRANSIENT);
      if (sqlite3_step(statement) == SQLITE_ROW)
        value = reinterpret_cast<const char*>(sqlite3_column_text(statement, 0));
    }
    sqlite3_finalize(statement);
  }
  sqlite3_close(database);
  return value;
}

// Polls until the background checkpoint has brought `value` into the file.
bool reachesDatabaseFile(const std::string& path, const std::string& key, const std::string& value) {
  const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(10);
  while (std::chrono::steady_clock::now() < end) {
    if (valueInDatabaseFile(path, key) == value) return true;
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
  }
  return false;
}

// The log's header counts how often the log was started over (bytes 12-15).
std::string logGeneration(const std::string& path) { return readBytes(path + "-wal").substr(12, 4); }

TEST_F(SettingsStoreTest, FlushNeverSyncsOnTheCallersThread) {
  test::SqliteFaults& faults = test::SqliteFaults::install();
  faults.watchThisThread();
  SettingsStore store;
  ASSERT_TRUE(store.open(path_));
  faults.resetCounts();  // opening a fresh file may sync here: it is done before the first frame
  std::string generation;
  for (int round = 1; round <= 12; ++round) {
    SCOPED_TRACE(round);
    store.setIntegerForKey("Gems_number", round);
    store.setDoubleForKey("savedTimeKey", round + 0.5);
    store.flush();
    store.flush();  // asked twice while the first may still run
    ASSERT_TRUE(reachesDatabaseFile(path_, "Gems_number", std::to_string(round)));
    std::this_thread::sleep_for(std::chrono::milliseconds(20));  // the checkpoint's own end
    if (round == 1) generation = logGeneration(path_);
    store.setIntegerForKey("Hearts_number", round);  // the first write once the log is all copied
  }
  EXPECT_EQ(faults.watchedSyncs, 0);
  EXPECT_GT(faults.otherSyncs, 0);
  // Nor was the log started over here, which would want a sync to be safe.
  EXPECT_TRUE(logGeneration(path_) == generation);
  // Closing runs a last checkpoint: the database file alone has every value.
  store.close();
  EXPECT_EQ(valueInDatabaseFile(path_, "Hearts_number"), "12");
}

// A process killed while checkpoints run keeps every value it had set:
// writes are committed before the set returns, never left to the thread.
TEST_F(SettingsStoreTest, KilledWhileCheckpointsRunKeepsEveryValue) {
  struct Case {
    const char* name;
    int killAfter;         // writes before SIGKILL
    int flushEvery;        // a flush after every this many writes
    const char* logPages;  // the log's length to start over at, or the store's own
  };
  for (const Case& c :
       {Case{"right after a flush", 300, 10, nullptr}, Case{"a write after a flush", 301, 10, nullptr},
        Case{"flush after every write", 257, 1, nullptr},
        Case{"long after the last flush", 250, 1000, nullptr},
        Case{"log started over every few writes", 263, 1, "4"}}) {
    SCOPED_TRACE(c.name);
    const ScopedEnvironment logPages("QUIZWAY_STORE_LOG_PAGES", c.logPages);
    ASSERT_TRUE(playInAChildThatEnds(path_, Ending::KillSelf, [&c](SettingsStore& store) {
      for (int i = 1; i <= c.killAfter; ++i) {
        store.setIntegerForKey("counter", i);
        store.setIntegerForKey("slot" + std::to_string(i % 7), i);
        if (i % c.flushEvery == 0) store.flush();
      }
    }));
    SettingsStore store;
    ASSERT_TRUE(store.open(path_));
    EXPECT_EQ(store.getIntegerForKey("counter"), c.killAfter);
    for (int slot = 0; slot < 7; ++slot) {
      int last = c.killAfter;
      while (last % 7 != slot) --last;
      EXPECT_EQ(store.getIntegerForKey("slot" + std::to_string(slot)), last) << slot;
    }
  }
}

// A page and its frame header for each write to the log.
constexpr std::uintmax_t kLogFrameBytes = 4096 + 24;

// The pages of the log's current run: frames from the first on that carry
// the salts of the log's header (a log started over is written over).
int pagesInLog(const std::string& path) {
  const std::string log = readBytes(path + "-wal");
  if (log.size() < 32) return 0;
  int pages = 0;
  for (std::size_t frame = 32; frame + kLogFrameBytes <= log.size(); frame += kLogFrameBytes, ++pages)
    if (log.compare(frame + 8, 8, log, 16, 8) != 0) break;
  return pages;
}

// Plays `plays` rounds of six writes and a flush, each round waiting only
// until its values reach the database file. Answers the longest log seen.
std::uintmax_t playRounds(SettingsStore& store, const std::string& path, int firstPlay, int plays) {
  std::uintmax_t longest = 0;
  for (int play = firstPlay; play < firstPlay + plays; ++play) {
    for (int key = 0; key < 6; ++key) store.setIntegerForKey("starsForLevel" + std::to_string(key), play);
    store.flush();
    EXPECT_TRUE(reachesDatabaseFile(path, "starsForLevel5", std::to_string(play))) << play;
    std::error_code missing;
    longest = std::max(longest, fs::file_size(path + "-wal", missing));
  }
  return longest;
}

// A fresh store, its syncs on this thread counted from its first write on.
class SettingsStoreLogTest : public SettingsStoreTest {
 protected:
  void SetUp() override {
    faults_.watchThisThread();
    ASSERT_TRUE(store_.open(path_));
    faults_.resetCounts();
  }
  test::SqliteFaults& faults_ = test::SqliteFaults::install();
  SettingsStore store_;
};

// A long session's log stays near a megabyte: the store's own thread starts
// it over once it is all copied, and the game's thread still syncs nothing.
TEST_F(SettingsStoreLogTest, ALongLogIsStartedOverAtTheFirstQuietMoment) {
  // 300 pages: past the length that is started over after a quiet moment,
  // short of the one that is started over at once.
  const std::uintmax_t longest = playRounds(store_, path_, 1, 50);
  ASSERT_GE(pagesInLog(path_), 300);
  const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(10);
  while (pagesInLog(path_) >= 300 && std::chrono::steady_clock::now() < end)
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  EXPECT_LE(pagesInLog(path_), 1);
  store_.setIntegerForKey("Gems_number", 7);  // the first write of the game into the new run
  EXPECT_EQ(pagesInLog(path_), 2);
  std::error_code missing;
  EXPECT_EQ(fs::file_size(path_ + "-wal", missing), longest);  // written over, not grown
  EXPECT_EQ(faults_.watchedSyncs, 0);
  store_.close();
  ASSERT_TRUE(store_.open(path_));
  EXPECT_EQ(store_.getIntegerForKey("starsForLevel0"), 50);
  EXPECT_EQ(store_.getIntegerForKey("Gems_number"), 7);
}

// Writes that leave no quiet moment (a run faster than real time) still
// keep the log under twice that length.
TEST_F(SettingsStoreLogTest, WritesWithoutAQuietMomentKeepTheLogBounded) {
  // 900 pages: 3.7 MB when the log is never started over.
  EXPECT_LE(playRounds(store_, path_, 1, 150), (512 + 64) * kLogFrameBytes);
  EXPECT_EQ(faults_.watchedSyncs, 0);
  store_.close();
  ASSERT_TRUE(store_.open(path_));
  EXPECT_EQ(store_.getIntegerForKey("starsForLevel5"), 150);
}

TEST_F(SettingsStoreTest, AFailedWriteIsToldOnceAndPlayGoesOn) {
  test::SqliteFaults& faults = test::SqliteFaults::install();
  SettingsStore store;
  ASSERT_TRUE(store.open(path_));
  store.setIntegerForKey("Gems_number", 3);
  ASSERT_EQ(store.getNotice(), SettingsStore::Notice::None);
  {
    LogCapture log;
    const test::SqliteFaults::FailingWrites diskFull(faults);
    store.setIntegerForKey("Gems_number", 4);
    store.setIntegerForKey("Your-Level", 9);
    EXPECT_TRUE(log.contains("cannot write 'Gems_number'"));
  }
  EXPECT_EQ(store.getNotice(), SettingsStore::Notice::WriteFailed);
  EXPECT_FALSE(store.getNoticeReason().empty());
  EXPECT_EQ(store.getIntegerForKey("Gems_number"), 4);  // the run goes on with what was set
  EXPECT_TRUE(store.isWritable());
  store.noticeShown();
  store.setIntegerForKey("Gems_number", 5);  // the disk has room again
  store.flush();
  EXPECT_EQ(store.getNotice(), SettingsStore::Notice::None);
  store.close();
  ASSERT_TRUE(store.open(path_));
  EXPECT_EQ(store.getIntegerForKey("Gems_number"), 5);
  EXPECT_FALSE(store.hasKey("Your-Level"));  // its write was lost, and the player was told
}

}  // namespace
}  // namespace qw
