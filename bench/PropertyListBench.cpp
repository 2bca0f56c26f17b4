// Cost of reading a level-sized property list into the value tree, against
// pugixml's raw parse of the same bytes (the bar: at most 1.5 times).
//
// PlistVsPugixml times both on alternate runs over the same buffer and reports
// ours_ms, pugixml_ms and their ratio; the two single benchmarks give the
// throughput of each alone.

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdint>
#include <cstdio>
#include <memory>
#include <pugixml.hpp>
#include <string>

#include "HeadToHead.h"
#include "engine/Log.h"
#include "engine/PropertyList.h"

namespace {

// A level-like file: nodes with point, size and colour strings, reals, integers
// and booleans, nested a few levels, about `targetBytes` long.
class LevelGenerator {
 public:
  // Nodes are added until the serialised text reaches the target, so the result overshoots rather
  // than falls short. The whole list is written out again for each measurement, which is why that
  // happens only at every 16th node: the size is tested at 16, 32, 48 nodes and so on.
  std::string make(std::size_t targetBytes) {
    qw::ValueVector nodes;
    std::string text;
    while (text.size() < targetBytes) {
      nodes.push_back(node(3));
      if (nodes.size() % 16 == 0) text = document(nodes);
    }
    return document(nodes);
  }

 private:
  // A linear congruential step that relies on unsigned wrap-around at 32 bits. The low bits of
  // such a state repeat quickly (the lowest just alternates), so the shift drops eight of them and
  // leaves a 24-bit result.
  std::uint32_t next() {
    state_ = state_ * 1664525u + 1013904223u;
    return state_ >> 8;
  }
  // Eighths from 0 to 12499.875, which a double holds exactly.
  double real() { return static_cast<double>(next() % 100000) / 8.0; }
  std::string point() {
    char buffer[64];
    // Separate statements fix which draw becomes x; as two call arguments their order would be
    // unspecified.
    const double x = real();
    const double y = real();
    std::snprintf(buffer, sizeof buffer, "{%g, %g}", x, y);
    return buffer;
  }

  // Recursion ends at depth 0, where no "children" key is written. With 0 to 2 children a node, a
  // call with depth 3 yields at most 1 + 2 + 4 + 8 = 15 nodes.
  qw::Value node(int depth) {
    qw::ValueMap map;
    map.insert_or_assign("name", "node" + std::to_string(next() % 5000));
    map.insert_or_assign("uuid", std::to_string(next()) + "-" + std::to_string(next()));
    map.insert_or_assign("position", point());
    map.insert_or_assign("anchor", std::string("{0.5, 0.5}"));
    map.insert_or_assign("size", point());
    map.insert_or_assign("scale", std::string("{1, 1}"));
    map.insert_or_assign("colorOverlay", std::string("{{1, 1}, {1, 1}}"));
    map.insert_or_assign("rotation", real());
    map.insert_or_assign("alpha", 255.0);
    map.insert_or_assign("zOrder", static_cast<int>(next() % 40));
    map.insert_or_assign("tag", static_cast<int>(next() % 3));
    map.insert_or_assign("visible", (next() & 1) != 0);
    map.insert_or_assign("imageFileName", "sprite" + std::to_string(next() % 300) + ".png");
    if (depth > 0) {
      qw::ValueVector children;
      const int count = static_cast<int>(next() % 3);
      for (int i = 0; i < count; ++i) children.push_back(node(depth - 1));
      map.insert_or_assign("children", std::move(children));
    }
    return qw::Value(std::move(map));
  }

  // The list is copied into the root, since make() goes on extending its own.
  static std::string document(const qw::ValueVector& nodes) {
    qw::ValueMap root;
    root.insert_or_assign("children", nodes);
    root.insert_or_assign("designResolution", std::string("{450, 800}"));
    root.insert_or_assign("gameWorld", std::string("{{0, 0}, {450, 800}}"));
    return qw::PropertyList::writeXml(qw::Value(std::move(root)));
  }

  // The fixed seed starts each new generator on the same sequence.
  std::uint32_t state_ = 12345;
};

// Built on the first call and kept until exit. The benchmarks fetch it before their loops, so
// generating the text is not timed.
const std::string& levelText() {
  static const std::string text = LevelGenerator().make(1 << 20);
  return text;
}

// The discarding sink stays installed after the calling benchmark returns.
void quiet() {
  qw::setLogSink([](std::string_view) {});
}

// load_buffer parses a private copy, so the shared text stays intact for the next iteration. The
// document's destruction is inside the measured loop.
void BM_PugixmlParse(benchmark::State& state) {
  const std::string& text = levelText();
  for (auto _ : state) {
    pugi::xml_document document;
    benchmark::DoNotOptimize(document.load_buffer(text.data(), text.size()));
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * text.size()));
}
BENCHMARK(BM_PugixmlParse)->Unit(benchmark::kMillisecond);

// The map dies at the end of each iteration, so this throughput includes freeing the tree.
void BM_PropertyListRead(benchmark::State& state) {
  quiet();
  const std::string& text = levelText();
  for (auto _ : state) {
    qw::ValueMap map = qw::PropertyList::readDictionaryFromBuffer(text, "bench");
    benchmark::DoNotOptimize(map);
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * text.size()));
}
BENCHMARK(BM_PropertyListRead)->Unit(benchmark::kMillisecond);

void BM_PlistVsPugixml(benchmark::State& state) {
  quiet();
  const std::string& text = levelText();
  using bench::Clock;
  using bench::seconds;
  double oursSeconds = 0.0;
  double freeSeconds = 0.0;
  double pugixmlSeconds = 0.0;
  // Each side is timed on building only; tearing down happens off the
  // clock (ours is also reported on its own).
  const auto timeOurs = [&] {
    const auto t0 = Clock::now();
    // Held by pointer so that reset() can place the destruction between two clock readings.
    auto map = std::make_unique<qw::ValueMap>(qw::PropertyList::readDictionaryFromBuffer(text, "bench"));
    const auto t1 = Clock::now();
    benchmark::DoNotOptimize(map.get());
    map.reset();
    const auto t2 = Clock::now();
    oursSeconds += seconds(t1 - t0);
    freeSeconds += seconds(t2 - t1);
  };
  const auto timePugixml = [&] {
    // Created before t0 and destroyed after t1, on leaving the lambda, so neither is counted.
    auto document = std::make_unique<pugi::xml_document>();
    const auto t0 = Clock::now();
    benchmark::DoNotOptimize(document->load_buffer(text.data(), text.size()));
    const auto t1 = Clock::now();
    pugixmlSeconds += seconds(t1 - t0);
  };
  bench::runAlternately(state, timeOurs, timePugixml);
  bench::reportHeadToHead(state, oursSeconds, pugixmlSeconds);
  const double runs = static_cast<double>(state.iterations());
  state.counters["bytes"] = static_cast<double>(text.size());
  // Mean per iteration: 0.5 s over 100 iterations gives 5 ms.
  state.counters["ours_free_ms"] = freeSeconds / runs * 1e3;
}
BENCHMARK(BM_PlistVsPugixml)->Unit(benchmark::kMillisecond)->MinTime(2.0);

}  // namespace
