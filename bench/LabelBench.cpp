// The map's 85 level titles ("1" .. "85", 30 points) made and drawn again,
// as every visit to the map does: each raster drawn afresh (the cache's
// budget at 0: measured, drawn once, handed to its texture) against taken
// from the label raster cache. The drawn side does exactly our work without
// keeping anything.
//
// Counters per build of the 85 titles: us (median), allocations and KB
// allocated (operator new and SDL's allocator, which SDL_ttf's glyph surfaces
// use), and the ratio of kept to drawn for each.

#include <SDL.h>
#include <benchmark/benchmark.h>

// The global operator new below counts and forwards to malloc; GCC sees the
// matching free inlined next to `new` expressions and warns of a mismatch.
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <new>
#include <string>
#include <vector>

#include "FrameCounters.h"
#include "engine/Label.h"
#include "engine/LabelRasterCache.h"
#include "engine/Ref.h"

namespace {

constexpr int kTitles = 85;
constexpr float kTitleSize = 30.0f;

std::atomic<long> allocations{0};
std::atomic<long> allocatedBytes{0};

void count(size_t size) {
  allocations.fetch_add(1, std::memory_order_relaxed);
  allocatedBytes.fetch_add(static_cast<long>(size), std::memory_order_relaxed);
}

void* countedMalloc(size_t size) {
  count(size);
  return std::malloc(size);
}
void* countedCalloc(size_t n, size_t size) {
  count(n * size);
  return std::calloc(n, size);
}
void* countedRealloc(void* p, size_t size) {
  count(size);
  return std::realloc(p, size);
}
void countedFree(void* p) { std::free(p); }

struct Traffic {
  double us = 0.0;
  double allocations = 0.0;
  double kilobytes = 0.0;
};

// One build of the titles: made, drawn (the raster asked for, as the first
// draw does) and let go with the screen.
Traffic buildTitles() {
  const long calls = allocations.load();
  const long bytes = allocatedBytes.load();
  const auto start = std::chrono::steady_clock::now();
  {
    std::vector<qw::RefPtr<qw::Label>> titles;
    titles.reserve(kTitles);
    for (int n = 1; n <= kTitles; ++n) {
      titles.emplace_back(qw::Label::createWithSystemFont(std::to_string(n), "", kTitleSize));
      benchmark::DoNotOptimize(titles.back()->getTexture());
    }
    qw::AutoreleasePool::getInstance().clear();
  }
  Traffic t;
  t.us = bench::msSince(start) * 1000.0;
  t.allocations = static_cast<double>(allocations.load() - calls);
  t.kilobytes = static_cast<double>(allocatedBytes.load() - bytes) / 1024.0;
  return t;
}

Traffic medianOf(const std::vector<Traffic>& runs) {
  std::vector<double> us, calls, kb;
  for (const Traffic& t : runs) {
    us.push_back(t.us);
    calls.push_back(t.allocations);
    kb.push_back(t.kilobytes);
  }
  return {bench::median(us), bench::median(calls), bench::median(kb)};
}

void BM_MapTitles(benchmark::State& state) {
  qw::LabelRasterCache& cache = qw::LabelRasterCache::getInstance();
  std::vector<Traffic> drawn;
  std::vector<Traffic> kept;
  for (auto _ : state) {
    cache.setBudget(0);
    drawn.push_back(buildTitles());
    cache.setBudget(qw::LabelRasterCache::kDefaultBudget);
    buildTitles();  // seen once
    buildTitles();  // kept from here on
    kept.push_back(buildTitles());
  }
  const Traffic d = medianOf(drawn);
  const Traffic k = medianOf(kept);
  state.counters["drawn_us"] = d.us;
  state.counters["kept_us"] = k.us;
  state.counters["us_ratio"] = d.us > 0.0 ? k.us / d.us : 0.0;
  state.counters["drawn_allocs"] = d.allocations;
  state.counters["kept_allocs"] = k.allocations;
  state.counters["allocs_ratio"] = d.allocations > 0.0 ? k.allocations / d.allocations : 0.0;
  state.counters["drawn_KB"] = d.kilobytes;
  state.counters["kept_KB"] = k.kilobytes;
  state.counters["KB_ratio"] = d.kilobytes > 0.0 ? k.kilobytes / d.kilobytes : 0.0;
  state.counters["cache_KB"] = static_cast<double>(cache.bytes()) / 1024.0;
}
BENCHMARK(BM_MapTitles)->Unit(benchmark::kMillisecond)->Iterations(20);

}  // namespace

void* operator new(size_t size) {
  count(size);
  if (void* p = std::malloc(size ? size : 1)) return p;
  throw std::bad_alloc();
}
void operator delete(void* p) noexcept { std::free(p); }
void operator delete(void* p, size_t) noexcept { std::free(p); }

int main(int argc, char** argv) {
  // Before anything of SDL's runs, so every block it frees is one it counted.
  SDL_SetMemoryFunctions(countedMalloc, countedCalloc, countedRealloc, countedFree);
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
