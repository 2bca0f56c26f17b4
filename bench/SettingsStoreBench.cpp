// Cost of one settings write (set + commit) and of one read, on a store in a
// temporary folder. The frame budget is 16.7 ms; a screen makes a handful of
// writes at the moment of a change.

#include <benchmark/benchmark.h>
#include <unistd.h>

#include <filesystem>
#include <string>

#include "engine/Log.h"
#include "engine/SettingsStore.h"

namespace {

namespace fs = std::filesystem;

class TemporaryStore {
 public:
  TemporaryStore() {
    std::string pattern = (fs::temp_directory_path() / "quizway-bench-XXXXXX").string();
    if (::mkdtemp(pattern.data())) folder_ = pattern;
    store.open(folder_ + "/settings.sqlite");
  }
  ~TemporaryStore() {
    store.close();
    std::error_code ignored;
    fs::remove_all(folder_, ignored);
  }
  TemporaryStore(const TemporaryStore&) = delete;
  TemporaryStore& operator=(const TemporaryStore&) = delete;

  qw::SettingsStore store;

 private:
  std::string folder_;
};

void BM_StoreWrite(benchmark::State& state) {
  TemporaryStore temporary;
  int value = 0;
  for (auto _ : state) {
    temporary.store.setIntegerForKey("Gems_number", ++value);  // a new value each time, so each one commits
  }
}
// Wall time: the commit waits on the file system, not only on this thread.
BENCHMARK(BM_StoreWrite)->Unit(benchmark::kMicrosecond)->UseRealTime();

void BM_StoreWriteManyKeys(benchmark::State& state) {
  TemporaryStore temporary;
  int value = 0;
  for (auto _ : state) {
    ++value;
    temporary.store.setIntegerForKey("starsForLevel" + std::to_string(value % 85 + 1), value);
  }
}
BENCHMARK(BM_StoreWriteManyKeys)->Unit(benchmark::kMicrosecond)->UseRealTime();

void BM_StoreRead(benchmark::State& state) {
  TemporaryStore temporary;
  temporary.store.setIntegerForKey("Gems_number", 10);
  for (auto _ : state) benchmark::DoNotOptimize(temporary.store.getIntegerForKey("Gems_number"));
}
BENCHMARK(BM_StoreRead);

void BM_StoreFlush(benchmark::State& state) {
  TemporaryStore temporary;
  int value = 0;
  for (auto _ : state) {
    temporary.store.setIntegerForKey("Hearts_number", ++value);
    temporary.store.flush();
  }
}
BENCHMARK(BM_StoreFlush)->Unit(benchmark::kMicrosecond)->UseRealTime();

}  // namespace
