// Cost of one settings write (set + commit) and of one read, on a store in a
// temporary folder, and what a frame pays for a save at a screen change.

#include <benchmark/benchmark.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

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

// Main-thread cost, call by call, as a frame sees it: the median says what a
// frame usually pays, p99 and max say whether a frame ever stalls (a frame is
// about 1.5 ms here, and a screen change must stay within twice the median).
class CallTimes {
 public:
  template <typename Call>
  void time(Call&& call) {
    const auto start = std::chrono::steady_clock::now();
    call();
    const auto end = std::chrono::steady_clock::now();
    micros_.push_back(std::chrono::duration<double, std::micro>(end - start).count());
  }
  void report(benchmark::State& state) {
    if (micros_.empty()) return;
    std::sort(micros_.begin(), micros_.end());
    auto at = [&](double share) {
      return micros_[std::min(micros_.size() - 1, static_cast<std::size_t>(share * micros_.size()))];
    };
    state.counters["p50_us"] = at(0.50);
    state.counters["p99_us"] = at(0.99);
    state.counters["max_us"] = micros_.back();
    state.counters["calls"] = static_cast<double>(micros_.size());
  }

 private:
  std::vector<double> micros_;
};

using namespace std::chrono_literals;

// A save as the screens make it: one value, then flush(), a frame apart.
void BM_StoreSetThenFlushEachFrame(benchmark::State& state) {
  TemporaryStore temporary;
  CallTimes times;
  int value = 0;
  for (auto _ : state) {
    times.time([&] {
      temporary.store.setIntegerForKey("Hearts_number", ++value);
      temporary.store.flush();
    });
    std::this_thread::sleep_for(2ms);
  }
  times.report(state);
}
BENCHMARK(BM_StoreSetThenFlushEachFrame)->Iterations(400)->Unit(benchmark::kMillisecond);

// The first write once a checkpoint has copied the whole log: a store that
// starts the log over there syncs the log's new header in that write.
void BM_StoreFirstWriteAfterCheckpoint(benchmark::State& state) {
  TemporaryStore temporary;
  CallTimes times;
  int value = 0;
  for (auto _ : state) {
    temporary.store.setIntegerForKey("Gems_number", ++value);
    temporary.store.flush();
    std::this_thread::sleep_for(25ms);  // long enough for any checkpoint to be over
    times.time([&] { temporary.store.setIntegerForKey("Gems_number", ++value); });
  }
  times.report(state);
}
BENCHMARK(BM_StoreFirstWriteAfterCheckpoint)->Iterations(200)->Unit(benchmark::kMillisecond);

// A screen change: the leaving screen saves a handful of values and flushes,
// the next one writes its own during the fade, while the checkpoint may still
// be running. Every call is timed on its own.
void BM_StoreScreenChange(benchmark::State& state) {
  TemporaryStore temporary;
  CallTimes times;
  int value = 0;
  for (auto _ : state) {
    ++value;
    for (int key = 0; key < 6; ++key)
      times.time([&] { temporary.store.setIntegerForKey("starsForLevel" + std::to_string(key), value); });
    times.time([&] { temporary.store.flush(); });
    for (int frame = 0; frame < 12; ++frame) {
      std::this_thread::sleep_for(1500us);
      if (frame % 4 == 0)
        times.time([&] { temporary.store.setIntegerForKey("mapIntroSeen", value + frame); });
    }
  }
  times.report(state);
}
BENCHMARK(BM_StoreScreenChange)->Iterations(150)->Unit(benchmark::kMillisecond);

}  // namespace
