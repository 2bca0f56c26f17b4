// MapVsPugixml and TenSpritesVsPugixml do the same for the shipped map level
// and a screen of ten sprites (the sheets parsed once per process, as in the
// game, so these are the loads after the first).
//
// Cost of loading a level of 1,000 nodes into a scene (file read, property
// list, devices, every node's keys, positions, one sprite sheet, a third of the
// nodes sprites, the layer lookups), against
// pugixml's raw parse of the same file (the bar: at most 3 times).
//
// LevelVsPugixml times both on alternate runs and reports ours_ms, pugixml_ms
// and their ratio; the scene is destroyed off the clock. The single benchmarks
// give each side alone, and NameLookup the cost of one pre-order search over
// the whole tree, as screens do for their buttons.

#include <benchmark/benchmark.h>
#include <unistd.h>

#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <pugixml.hpp>
#include <string>
#include <system_error>

#include "HeadToHead.h"
#include "engine/Director.h"
#include "engine/FileUtils.h"
#include "engine/Log.h"
#include "engine/PropertyList.h"
#include "engine/Ref.h"
#include "levelkit/LHScene.h"
#include "levelkit/LHUINode.h"

namespace {

constexpr int kNodeCount = 1000;
constexpr int kSheetFrames = 16;  // 1 × 1 pixel frames of a 4 × 4 sheet

// A 4 × 4 RGBA picture, the sheet's image.
constexpr unsigned char kSheetPng[] = {
    0x89, 0x50, 0x4e, 0x47, 0x0d, 0x0a, 0x1a, 0x0a, 0x00, 0x00, 0x00, 0x0d, 0x49, 0x48, 0x44,
    0x52, 0x00, 0x00, 0x00, 0x04, 0x00, 0x00, 0x00, 0x04, 0x08, 0x06, 0x00, 0x00, 0x00, 0xa9,
    0xf1, 0x9e, 0x7e, 0x00, 0x00, 0x00, 0x12, 0x49, 0x44, 0x41, 0x54, 0x78, 0xda, 0x63, 0x38,
    0x91, 0x62, 0xf4, 0x1f, 0x19, 0x33, 0x90, 0x2e, 0x00, 0x00, 0x02, 0x97, 0x25, 0xd1, 0x99,
    0x13, 0x12, 0xb7, 0x00, 0x00, 0x00, 0x00, 0x49, 0x45, 0x4e, 0x44, 0xae, 0x42, 0x60, 0x82};

std::string sheetList() {
  qw::ValueMap frames;
  for (int i = 0; i < kSheetFrames; ++i) {
    char rect[64];
    std::snprintf(rect, sizeof rect, "{{%d,%d},{1,1}}", i % 4, i / 4);
    char name[16];
    std::snprintf(name, sizeof name, "f%d", i);
    frames.insert_or_assign(name, qw::ValueMap{{"frame", rect},
                                               {"offset", "{0,0}"},
                                               {"rotated", false},
                                               {"sourceSize", "{1,1}"},
                                               {"body", qw::ValueMap{{"shape", 0}}}});
  }
  return qw::PropertyList::writeXml(qw::ValueMap{
      {"frames", std::move(frames)},
      {"metadata", qw::ValueMap{{"format", 2}, {"textureFileName", "BenchSheet.png"}, {"size", "{4,4}"}}}});
}

// A screen-like level: three layers; groups of nodes a few levels deep with
// every common key a level editor writes.
class LevelGenerator {
 public:
  std::string make() {
    qw::ValueVector world;
    qw::ValueVector ui;
    qw::ValueVector back;
    while (made_ < kNodeCount - 3) {
      qw::ValueVector& layer = (made_ % 3 == 0) ? world : (made_ % 3 == 1) ? ui : back;
      layer.push_back(node(2));
    }
    qw::ValueMap root{
        {"aspect", 0},
        {"designResolution", "{375, 667}"},
        {"devices", qw::ValueVector{device("{1536, 2048}", 2.0), device("{750, 1334}", 2.0),
                                    device("{1242, 2208}", 3.0)}},
        {"backgroundColor", "{{0, 0}, {0, 1}}"},
        {"gameWorld", qw::ValueMap{{"general", "{{0, 0}, {1, 1}}"}}},
        {"physicsBoundaries", qw::ValueMap{{"general", "{{0, 0}, {1, 1}}"}}},
        {"children", qw::ValueVector{layerNode("LHBackUINode", std::move(back)),
                                     layerNode("LHGameWorldNode", std::move(world)),
                                     layerNode("LHUINode", std::move(ui))}},
    };
    return qw::PropertyList::writeXml(qw::Value(std::move(root)));
  }
  [[nodiscard]] int nodeCount() const { return made_ + 3; }

 private:
  std::uint32_t next() {
    state_ = state_ * 1664525u + 1013904223u;
    return state_ >> 8;
  }
  double unit() { return static_cast<double>(next() % 1000) / 1000.0; }
  static std::string pair(double first, double second) {
    char buffer[64];
    std::snprintf(buffer, sizeof buffer, "{%g, %g}", first, second);
    return buffer;
  }
  static std::string text(const char* prefix, std::uint32_t number) {
    char buffer[64];
    std::snprintf(buffer, sizeof buffer, "%s%u", prefix, number);
    return buffer;
  }
  static qw::Value device(const char* size, double ratio) {
    return qw::ValueMap{{"size", size}, {"ratio", ratio}, {"suffix", "iphone6"}};
  }
  qw::Value layerNode(const char* type, qw::ValueVector children) {
    return qw::ValueMap{{"nodeType", type},
                        {"name", type},
                        {"uuid", text("layer-", next())},
                        {"children", std::move(children)}};
  }
  qw::Value node(int depth) {
    ++made_;
    const bool sprite = made_ % 3 == 0;
    qw::ValueMap map{
        {"nodeType", sprite ? "LHSprite" : "LHNode"},
        {"name", text("node", static_cast<std::uint32_t>(made_))},
        {"uuid", text("uuid-", next())},
        {"tags", qw::ValueVector{text("tag", next() % 8)}},
        {"size", pair(next() % 300, next() % 300)},
        {"colorOverlay", "{{1, 1}, {1, 1}}"},
        {"alpha", 255.0},
        {"rotation", static_cast<double>(next() % 360)},
        {"zOrder", static_cast<int>(next() % 10)},
        {"scale", "{1, 1}"},
        {"anchor", "{0.5, 0.5}"},
        {"generalPosition", pair(unit(), unit())},
        {"devicePositions", qw::ValueMap{{"750x1334", pair(unit(), unit())}}},
    };
    if (sprite) {
      map.insert_or_assign("imageFileName", "BenchSheet.png");
      map.insert_or_assign("relativeImagePath", "Published/");
      map.insert_or_assign("spriteName", text("f", static_cast<std::uint32_t>(made_ % kSheetFrames)));
    }
    if (depth > 0 && made_ < kNodeCount - 3) {
      qw::ValueVector children;
      const int count = static_cast<int>(next() % 4);
      for (int i = 0; i < count && made_ < kNodeCount - 3; ++i) children.push_back(node(depth - 1));
      map.insert_or_assign("children", std::move(children));
    }
    return qw::Value(std::move(map));
  }

  int made_ = 0;
  std::uint32_t state_ = 2024;
};

// A small screen: one UI layer of ten sprites of the sheet.
std::string tenSpriteLevel() {
  qw::ValueVector sprites;
  for (int i = 0; i < 10; ++i) {
    char name[16];
    std::snprintf(name, sizeof name, "sprite%d", i);
    char position[32];
    std::snprintf(position, sizeof position, "{%g, %g}", 0.1 * i, 0.5);
    sprites.push_back(qw::ValueMap{{"nodeType", "LHSprite"},
                                   {"name", name},
                                   {"uuid", std::string("uuid-") + name},
                                   {"generalPosition", position},
                                   {"imageFileName", "BenchSheet.png"},
                                   {"relativeImagePath", "Published/"},
                                   {"spriteName", std::string("f") + std::to_string(i)}});
  }
  qw::ValueMap root{
      {"aspect", 0},
      {"designResolution", "{375, 667}"},
      {"devices",
       qw::ValueVector{qw::ValueMap{{"size", "{750, 1334}"}, {"ratio", 2.0}, {"suffix", "iphone6"}}}},
      {"children", qw::ValueVector{qw::ValueMap{{"nodeType", "LHUINode"},
                                                {"name", "LHUINode"},
                                                {"uuid", "ui"},
                                                {"children", std::move(sprites)}}}},
  };
  return qw::PropertyList::writeXml(qw::Value(std::move(root)));
}

struct LevelFile {
  std::filesystem::path root;
  std::string relative = "Published/Bench.lhplist";
  std::string fullPath;
  std::size_t bytes = 0;
  int nodes = 0;
};

const LevelFile& levelFile();

void removeLevelFile() {
  std::error_code ignored;
  std::filesystem::remove_all(levelFile().root, ignored);
}

const LevelFile& levelFile() {
  static const LevelFile file = [] {
    LevelFile made;
    made.root =
        std::filesystem::temp_directory_path() / ("quizway-bench-levelkit-" + std::to_string(::getpid()));
    std::filesystem::create_directories(made.root / "Published/iphone6");
    std::ofstream(made.root / "Published/iphone6/BenchSheet.png", std::ios::binary)
        .write(reinterpret_cast<const char*>(kSheetPng), sizeof kSheetPng);
    std::ofstream(made.root / "Published/iphone6/BenchSheet.plist", std::ios::binary) << sheetList();
    LevelGenerator generator;
    const std::string text = generator.make();
    made.nodes = generator.nodeCount();
    made.bytes = text.size();
    made.fullPath = (made.root / made.relative).string();
    std::ofstream(made.fullPath, std::ios::binary) << text;
    std::ofstream(made.root / "Published/TenSprites.lhplist", std::ios::binary) << tenSpriteLevel();
    qw::FileUtils::getInstance()->setSearchPaths({made.root.string(), QUIZWAY_ASSETS_DIR});
    qw::setLogSink([](std::string_view) {});
    return made;
  }();
  // Registered once the file exists, so it runs before the record is destroyed.
  static const bool cleanupRegistered = std::atexit(removeLevelFile) == 0;
  (void)cleanupRegistered;
  return file;
}

// The scene is built and its layers looked up, as a screen does first.
qw::RefPtr<LHScene> loadScene(const LevelFile& file) {
  qw::RefPtr<LHScene> scene = LHScene::createWithContentOfFile(file.relative);
  if (scene) benchmark::DoNotOptimize(scene->getUINode());
  if (!scene || !scene->getChildNodeWithName("node1")) std::abort();  // a broken level would measure nothing
  qw::AutoreleasePool::getInstance().clear();
  return scene;
}

void BM_PugixmlParseFile(benchmark::State& state) {
  const LevelFile& file = levelFile();
  for (auto _ : state) {
    pugi::xml_document document;
    benchmark::DoNotOptimize(document.load_file(file.fullPath.c_str()));
  }
  state.counters["bytes"] = static_cast<double>(file.bytes);
}
BENCHMARK(BM_PugixmlParseFile)->Unit(benchmark::kMillisecond);

// The property list alone, read from the same file: the share of the load
// that is not the kit's own.
void BM_ReadPropertyList(benchmark::State& state) {
  const LevelFile& file = levelFile();
  for (auto _ : state) {
    qw::ValueMap map = qw::FileUtils::getInstance()->getValueMapFromFile(file.relative);
    benchmark::DoNotOptimize(map);
  }
}
BENCHMARK(BM_ReadPropertyList)->Unit(benchmark::kMillisecond);

void BM_LoadLevel(benchmark::State& state) {
  const LevelFile& file = levelFile();
  for (auto _ : state) {
    qw::RefPtr<LHScene> scene = loadScene(file);
    if (!scene) state.SkipWithError("the level did not load");
  }
  state.counters["nodes"] = file.nodes;
}
BENCHMARK(BM_LoadLevel)->Unit(benchmark::kMillisecond);

// Loading `relative` (found through the search paths) into a scene against
// pugixml's parse of the same file; the scene is destroyed off the clock.
void levelVsPugixml(benchmark::State& state, const std::string& relative, const char* probeName) {
  const std::string fullPath = qw::FileUtils::getInstance()->fullPathForFilename(relative);
  if (fullPath.empty()) {
    state.SkipWithError("level not found");
    return;
  }
  using bench::Clock;
  using bench::seconds;
  double oursSeconds = 0.0;
  double teardownSeconds = 0.0;
  double pugixmlSeconds = 0.0;
  const auto timeOurs = [&] {
    const auto t0 = Clock::now();
    qw::RefPtr<LHScene> scene = LHScene::createWithContentOfFile(relative);
    if (scene) benchmark::DoNotOptimize(scene->getUINode());
    qw::AutoreleasePool::getInstance().clear();
    const auto t1 = Clock::now();
    // Checked off the clock, as pugixml's side checks nothing.
    if (!scene || !scene->getChildNodeWithName(probeName)) std::abort();  // a broken level measures nothing
    const auto t2 = Clock::now();
    scene.reset();
    const auto t3 = Clock::now();
    oursSeconds += seconds(t1 - t0);
    teardownSeconds += seconds(t3 - t2);
  };
  const auto timePugixml = [&] {
    auto document = std::make_unique<pugi::xml_document>();
    const auto t0 = Clock::now();
    benchmark::DoNotOptimize(document->load_file(fullPath.c_str()));
    const auto t1 = Clock::now();
    pugixmlSeconds += seconds(t1 - t0);
  };
  bench::runAlternately(state, timeOurs, timePugixml);
  bench::reportHeadToHead(state, oursSeconds, pugixmlSeconds);
  state.counters["teardown_ms"] = teardownSeconds / static_cast<double>(state.iterations()) * 1e3;
  state.counters["bytes"] = static_cast<double>(std::filesystem::file_size(fullPath));
}

void BM_LevelVsPugixml(benchmark::State& state) {
  const LevelFile& file = levelFile();
  levelVsPugixml(state, file.relative, "node1");
  state.counters["nodes"] = file.nodes;
}
BENCHMARK(BM_LevelVsPugixml)->Unit(benchmark::kMillisecond)->MinTime(2.0);

// The shipped map level (its sheets are the game's).
void BM_MapVsPugixml(benchmark::State& state) {
  (void)levelFile();
  levelVsPugixml(state, "Published/Map.lhplist", "level-1");
}
BENCHMARK(BM_MapVsPugixml)->Unit(benchmark::kMillisecond)->MinTime(2.0);

void BM_TenSpritesVsPugixml(benchmark::State& state) {
  (void)levelFile();
  levelVsPugixml(state, "Published/TenSprites.lhplist", "sprite9");
}
BENCHMARK(BM_TenSpritesVsPugixml)->Unit(benchmark::kMicrosecond)->MinTime(2.0);

void BM_NameLookupMiss(benchmark::State& state) {
  qw::RefPtr<LHScene> scene = loadScene(levelFile());
  for (auto _ : state) benchmark::DoNotOptimize(scene->getChildNodeWithName("no such node"));
}
BENCHMARK(BM_NameLookupMiss)->Unit(benchmark::kMicrosecond);

}  // namespace
