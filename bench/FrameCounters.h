#pragma once
// What the head-to-head frame benchmarks measure and report alike: frame
// times in milliseconds, their median, and the counters of both sides.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstddef>
#include <vector>

namespace bench {

inline double msSince(std::chrono::steady_clock::time_point start) {
  return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
}

// The median of a side's frame times (the upper one of an even count); a
// few slow frames from the machine's other work do not move it.
inline double median(std::vector<double> values) {
  if (values.empty()) return 0.0;
  std::nth_element(values.begin(), values.begin() + static_cast<std::ptrdiff_t>(values.size() / 2),
                   values.end());
  return values[values.size() / 2];
}

// ours_ms, sdl_ms, ratio (ours / sdl; 0 when the raw side took no time),
// quads and triangle_lists of the replayed list.
template <class Counts>
void reportFrames(benchmark::State& state, double oursMs, double rawMs, const Counts& counts) {
  state.counters["ours_ms"] = oursMs;
  state.counters["sdl_ms"] = rawMs;
  state.counters["ratio"] = rawMs > 0.0 ? oursMs / rawMs : 0.0;
  state.counters["quads"] = static_cast<double>(counts.quads);
  state.counters["triangle_lists"] = static_cast<double>(counts.triangleLists);
}

}  // namespace bench
