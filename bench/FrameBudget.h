#pragma once
// What the per-frame benchmarks share: the 16.7 ms frame they report against,
// the 450 x 800 software frame they draw into and how they are run.

#include <benchmark/benchmark.h>

#include <chrono>
#include <memory>

#include "engine/Director.h"
#include "engine/SdlRenderer.h"

namespace bench {

inline constexpr double kFrameBudgetSeconds = 1.0 / 60.0;

/// Times frames on the benchmark's manual clock and reports their mean as
/// budget_percent = mean time per frame / 16.7 ms * 100.
class FrameBudget {
 public:
  explicit FrameBudget(benchmark::State& state) : state_(state) {}

  template <class Frame>
  void time(Frame&& frame) {
    const auto start = std::chrono::steady_clock::now();
    frame();
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    state_.SetIterationTime(seconds);
    total_ += seconds;
  }

  void report() const {
    if (state_.iterations() > 0)
      state_.counters["budget_percent"] =
          total_ / static_cast<double>(state_.iterations()) / kFrameBudgetSeconds * 100.0;
  }

 private:
  benchmark::State& state_;
  double total_ = 0.0;
};

/// SDL's software back-end on a 450 x 800 frame, the design size too; none
/// where it cannot be made.
inline std::unique_ptr<qw::SdlRenderer> softwareFrame() {
  qw::Director::getInstance().setDesignResolutionSize(450, 800);
  qw::Director::getInstance().setFrameSize(450, 800);
  return qw::SdlRenderer::createSoftware(450, 800);
}

/// For BENCHMARK(...)->Apply: manual time in microseconds, five repetitions,
/// only their aggregates printed.
inline void frameRuns(benchmark::internal::Benchmark* b) {
  b->UseManualTime()->Unit(benchmark::kMicrosecond)->Repetitions(5)->ReportAggregatesOnly(true);
}

}  // namespace bench
