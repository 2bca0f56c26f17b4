#pragma once
// The settings store: the player's typed key-value values, kept in SQLite.
//
// [X] integer (32-bit), bool, float and double values by text key; a key never
//     written reads as 0, false, 0.0
// [X] every set is its own committed transaction in the log (WAL, about
//     0.03 ms, no sync), so a process killed between two sets keeps both
// [X] flush() asks a background thread to checkpoint the log into the
//     database file, which makes the values safe against a power cut too; no
//     fsync runs on the caller's thread after open (the log is never started
//     over there), requests made while a checkpoint runs are served by one
//     more, and close() runs a last one
// [X] where SQLite is not thread-safe or the file is not in log mode, flush()
//     checkpoints on the caller's thread as before
// [X] a file that is not a database or fails `PRAGMA quick_check` is renamed
//     aside ("settings.sqlite.damaged-<n>", never over an earlier one) with a
//     message, and play goes on with a fresh store that remembers to tell the
//     player until a screen has done so
// [X] the file carries its schema version (`PRAGMA user_version`); one written
//     by a newer version is opened read-only, its values used, never changed
// [X] a file (or folder) that cannot be written is found at open, not at the
//     first lost write; values set then live for the run only, and a notice
//     says why for the screens to show once
// [X] reading a key stored with another type converts: numbers to bool are
//     "not zero", reals to integers truncate toward zero (clamped to 32 bits)
// [X] reads come from memory (every row is loaded at open; only this process
//     writes), sets that change nothing are skipped
// [X] keys reach SQL only as bound parameters
// [ ] one process at a time: a second writer would not be seen by the cache
// [ ] NaN cannot be stored (SQLite keeps it as NULL; it then reads as 0)
// [ ] a power cut between flush() and the end of its background checkpoint
//     can take back the values written since the previous checkpoint
// [X] the log stays near a megabyte (two at most): once a checkpoint has
//     copied a log that long, the background thread starts it over at the
//     next quiet moment between two writes (at once past two megabytes), so
//     the game's thread still never syncs; a killed run's log is emptied at
//     the next open

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>

struct sqlite3;
struct sqlite3_stmt;

namespace qw {

class SettingsStore {
 public:
  static constexpr int kSchemaVersion = 1;
  // Set in a fresh store that replaced a damaged one, until the player is told.
  static constexpr const char* kDamagedNoticeKey = "storeDamagedNotice";

  // Why the player's progress may not be kept, for a screen to say once.
  enum class Notice {
    None,
    ReadOnly,      // the file or its folder cannot be written
    NewerVersion,  // written by a newer version of the game: kept as it is
    Damaged,       // the earlier file was damaged and kept aside; this one is fresh
    Unavailable,   // no file could be used: nothing of this run is kept
    WriteFailed,   // a write failed after a good open (disk full, file removed...)
  };

  // Opens "settings.sqlite" in the writable folder on first use.
  [[nodiscard]] static SettingsStore* getInstance();

  SettingsStore();
  ~SettingsStore();
  SettingsStore(const SettingsStore&) = delete;
  SettingsStore& operator=(const SettingsStore&) = delete;

  // Closes the current file and opens (or creates) `path`. False only when no
  // file could be used at all; the store then lives in memory for this run.
  bool open(const std::string& path);
  void close();
  /// Closes and forgets the file: the next use opens the store of the
  /// writable folder current then (tests give each case its own folder).
  void reset();
  [[nodiscard]] bool isOpen() const { return database_ != nullptr; }
  [[nodiscard]] const std::string& getPath() const { return path_; }

  [[nodiscard]] int getIntegerForKey(std::string_view key);
  void setIntegerForKey(std::string_view key, int value);
  [[nodiscard]] bool getBoolForKey(std::string_view key);
  void setBoolForKey(std::string_view key, bool value);
  [[nodiscard]] float getFloatForKey(std::string_view key);
  void setFloatForKey(std::string_view key, float value);
  [[nodiscard]] double getDoubleForKey(std::string_view key);
  void setDoubleForKey(std::string_view key, double value);

  // Readers that must tell a missing key from a zero.
  [[nodiscard]] bool hasKey(std::string_view key);

  // Returns at once: the checkpoint runs on the store's own thread.
  void flush();

  // False while sets only change memory (read-only, newer or no file).
  [[nodiscard]] bool isWritable() const { return persistent_; }
  // The notice not yet shown, or None. The damaged notice outlives a restart.
  [[nodiscard]] Notice getNotice() const { return notice_; }
  // What is known about the cause, for the log and the message.
  [[nodiscard]] const std::string& getNoticeReason() const { return noticeReason_; }
  // A screen has shown the notice: it is not shown again in this run (nor,
  // for a damaged store, at the next start).
  void noticeShown();

 private:
  struct Stored {
    bool isReal = false;
    std::int64_t integer = 0;
    double real = 0.0;
  };
  struct KeyHash {
    using is_transparent = void;
    std::size_t operator()(std::string_view key) const noexcept { return std::hash<std::string_view>{}(key); }
  };

  class Checkpointer;

  enum class OpenResult { Ok, Damaged, Failed, Newer };
  OpenResult tryOpen(const std::string& path, bool readOnly, std::string& reason, bool immutable = false);
  void raise(Notice notice, const std::string& reason);
  bool setAside(const std::string& path, const std::string& reason);
  void ensureOpen();
  const Stored* find(std::string_view key);
  void write(std::string_view key, const Stored& value);
  void startCheckpointer();
  void reportCheckpointFailure();

  sqlite3* database_ = nullptr;
  sqlite3_stmt* upsert_ = nullptr;
  std::unique_ptr<Checkpointer> checkpointer_;
  int writesSinceCheckpoint_ = 0;
  std::string path_;
  bool openAttempted_ = false;
  bool persistent_ = false;
  Notice notice_ = Notice::None;
  std::string noticeReason_;
  bool noticeWasShown_ = false;
  std::unordered_map<std::string, Stored, KeyHash, std::equal_to<>> values_;
};

}  // namespace qw
