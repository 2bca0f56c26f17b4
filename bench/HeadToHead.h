#pragma once
// Our reader against pugixml's parse of the same input, timed side by side:
// each runs once per iteration and the order alternates, so neither always
// runs with the other's data in the cache.

#include <benchmark/benchmark.h>

#include <chrono>

namespace bench {

using Clock = std::chrono::steady_clock;

inline double seconds(Clock::duration d) { return std::chrono::duration<double>(d).count(); }

// `ours` and `theirs` time themselves (what is on the clock is theirs to say).
template <class Ours, class Theirs>
void runAlternately(benchmark::State& state, Ours ours, Theirs theirs) {
  bool oursFirst = true;
  for (auto _ : state) {
    if (oursFirst) {
      ours();
      theirs();
    } else {
      theirs();
      ours();
    }
    oursFirst = !oursFirst;
  }
}

// ours_ms, pugixml_ms (per run) and their ratio; totals are in seconds.
inline void reportHeadToHead(benchmark::State& state, double oursSeconds, double pugixmlSeconds) {
  const double runs = static_cast<double>(state.iterations());
  state.counters["ours_ms"] = oursSeconds / runs * 1e3;
  state.counters["pugixml_ms"] = pugixmlSeconds / runs * 1e3;
  state.counters["ratio"] = oursSeconds / pugixmlSeconds;
}

}  // namespace bench
