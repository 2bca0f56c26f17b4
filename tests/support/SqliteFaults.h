#pragma once
// A file layer under SQLite for tests. Once installed it is the default for
// every connection opened afterwards (a store opened before keeps the real
// one) and passes each call to the real layer, while it:
// - counts the syncs made on a watched thread and on every other thread;
// - makes file writes fail, as a full disk does, while `failWrites` is set
//   (or a FailingWrites lives).
// It stays installed for the rest of the test process: a connection may
// outlive any one test's objects, and passing calls through changes nothing.

#include <sqlite3.h>

#include <atomic>
#include <thread>

namespace qw::test {

class SqliteFaults {
 public:
  static SqliteFaults& install() {
    static SqliteFaults* faults = new SqliteFaults;
    return *faults;
  }

  // Syncs from the calling thread are counted apart from now on.
  void watchThisThread() { watched_ = std::this_thread::get_id(); }
  void resetCounts() {
    watchedSyncs = 0;
    otherSyncs = 0;
  }

  // Writes fail while one lives.
  class FailingWrites {
   public:
    explicit FailingWrites(SqliteFaults& faults) : faults_(faults) { faults_.failWrites = true; }
    ~FailingWrites() { faults_.failWrites = false; }
    FailingWrites(const FailingWrites&) = delete;
    FailingWrites& operator=(const FailingWrites&) = delete;

   private:
    SqliteFaults& faults_;
  };

  std::atomic<bool> failWrites{false};
  std::atomic<int> watchedSyncs{0};
  std::atomic<int> otherSyncs{0};

 private:
  struct File {
    sqlite3_file base;
    SqliteFaults* faults;
    // The real layer's file follows this header in the same allocation.
    sqlite3_file* real() { return reinterpret_cast<sqlite3_file*>(this + 1); }
  };

  SqliteFaults() : real_(sqlite3_vfs_find(nullptr)), vfs_(*real_) {
    vfs_.zName = "quizway-test-faults";
    vfs_.szOsFile = static_cast<int>(sizeof(File)) + real_->szOsFile;
    vfs_.pAppData = this;
    vfs_.pNext = nullptr;
    vfs_.xOpen = &SqliteFaults::open;
    sqlite3_vfs_register(&vfs_, 1);
  }

  static File* wrapper(sqlite3_file* file) { return reinterpret_cast<File*>(file); }
  static sqlite3_file* real(sqlite3_file* file) { return wrapper(file)->real(); }
  static const sqlite3_io_methods& methods(sqlite3_file* file) { return *real(file)->pMethods; }

  static int open(sqlite3_vfs* vfs, sqlite3_filename name, sqlite3_file* file, int flags, int* outFlags) {
    auto* faults = static_cast<SqliteFaults*>(vfs->pAppData);
    File* shim = wrapper(file);
    shim->faults = faults;
    shim->real()->pMethods = nullptr;
    const int code = faults->real_->xOpen(faults->real_, name, shim->real(), flags, outFlags);
    // A real file that must still be closed keeps ours, which closes it.
    shim->base.pMethods = shim->real()->pMethods ? &kMethods : nullptr;
    return code;
  }

  static int close(sqlite3_file* file) { return methods(file).xClose(real(file)); }
  static int read(sqlite3_file* file, void* buffer, int amount, sqlite3_int64 offset) {
    return methods(file).xRead(real(file), buffer, amount, offset);
  }
  static int write(sqlite3_file* file, const void* buffer, int amount, sqlite3_int64 offset) {
    if (wrapper(file)->faults->failWrites) return SQLITE_FULL;
    return methods(file).xWrite(real(file), buffer, amount, offset);
  }
  static int truncate(sqlite3_file* file, sqlite3_int64 size) {
    return methods(file).xTruncate(real(file), size);
  }
  static int sync(sqlite3_file* file, int flags) {
    SqliteFaults& faults = *wrapper(file)->faults;
    ++(std::this_thread::get_id() == faults.watched_.load() ? faults.watchedSyncs : faults.otherSyncs);
    return methods(file).xSync(real(file), flags);
  }
  static int fileSize(sqlite3_file* file, sqlite3_int64* size) {
    return methods(file).xFileSize(real(file), size);
  }
  static int lock(sqlite3_file* file, int level) { return methods(file).xLock(real(file), level); }
  static int unlock(sqlite3_file* file, int level) { return methods(file).xUnlock(real(file), level); }
  static int checkReservedLock(sqlite3_file* file, int* reserved) {
    return methods(file).xCheckReservedLock(real(file), reserved);
  }
  static int fileControl(sqlite3_file* file, int operation, void* argument) {
    return methods(file).xFileControl(real(file), operation, argument);
  }
  static int sectorSize(sqlite3_file* file) { return methods(file).xSectorSize(real(file)); }
  static int deviceCharacteristics(sqlite3_file* file) {
    return methods(file).xDeviceCharacteristics(real(file));
  }
  static int shmMap(sqlite3_file* file, int region, int size, int extend, void volatile** memory) {
    return methods(file).xShmMap(real(file), region, size, extend, memory);
  }
  static int shmLock(sqlite3_file* file, int offset, int count, int flags) {
    return methods(file).xShmLock(real(file), offset, count, flags);
  }
  static void shmBarrier(sqlite3_file* file) { methods(file).xShmBarrier(real(file)); }
  static int shmUnmap(sqlite3_file* file, int deleteFlag) {
    return methods(file).xShmUnmap(real(file), deleteFlag);
  }
  static int fetch(sqlite3_file* file, sqlite3_int64 offset, int amount, void** pages) {
    return methods(file).xFetch(real(file), offset, amount, pages);
  }
  static int unfetch(sqlite3_file* file, sqlite3_int64 offset, void* pages) {
    return methods(file).xUnfetch(real(file), offset, pages);
  }

  static constexpr sqlite3_io_methods kMethods = {3,
                                                  &close,
                                                  &read,
                                                  &write,
                                                  &truncate,
                                                  &sync,
                                                  &fileSize,
                                                  &lock,
                                                  &unlock,
                                                  &checkReservedLock,
                                                  &fileControl,
                                                  &sectorSize,
                                                  &deviceCharacteristics,
                                                  &shmMap,
                                                  &shmLock,
                                                  &shmBarrier,
                                                  &shmUnmap,
                                                  &fetch,
                                                  &unfetch};

  sqlite3_vfs* real_;
  sqlite3_vfs vfs_;
  std::atomic<std::thread::id> watched_{};
};

}  // namespace qw::test
