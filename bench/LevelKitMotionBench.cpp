// The level kit's own work per frame for a level in motion: 200 plain nodes
// with keyframe animations (two properties each, of the four node kinds), a
// restricted camera following one of them over a game world twice the
// screen's width, and a walking skeleton of 30 bones each carrying a node.
//
// MotionFrame runs whole frames of that level (scheduler and a drawing pass
// into a draw list; plain nodes draw nothing, so the pass is the tree walk
// plus the kit's work); StillFrame runs the same tree with nothing active.
// Their difference is the kit's work. Both report frame_budget_percent, the
// time per frame as a share of the 16.7 ms budget of 60 frames a second
// (the target for the kit's work: at most 0.5 ms, 3 % of that budget).

#include <benchmark/benchmark.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <system_error>
#include <utility>

#include "engine/Director.h"
#include "engine/FileUtils.h"
#include "engine/Log.h"
#include "engine/PropertyList.h"
#include "engine/Ref.h"
#include "engine/Renderer.h"
#include "levelkit/LHScene.h"

namespace {

constexpr int kAnimatedNodes = 200;
constexpr int kBones = 30;
constexpr double kFrameBudgetSeconds = 1.0 / 60.0;

std::string number(double value) {
  char text[32];
  std::snprintf(text, sizeof text, "%.3f", value);
  return text;
}

std::string point(double x, double y) { return "{" + number(x) + ", " + number(y) + "}"; }

qw::ValueMap animation(const std::string& name, bool active, qw::ValueMap properties) {
  return qw::ValueMap{{"name", name}, {"repetitions", 0}, {"totalFrames", 60.0},
                      {"fps", 30.0},  {"active", active}, {"properties", std::move(properties)}};
}

// Ten keyframes of one node uuid for a property kind.
qw::ValueMap property(const std::string& type, const std::string& uuid, int kind, int seed) {
  qw::ValueVector frames;
  for (int k = 0; k <= 60; k += 6) {
    const double phase = (k + seed) * 0.1;
    qw::ValueMap values;
    switch (kind) {
      case 0:
        values.insert_or_assign(uuid, point(100 + 40 * std::sin(phase), 300 + 40 * std::cos(phase)));
        break;
      case 1:
        values.insert_or_assign(uuid, 36.0 * k);
        break;
      case 2:
        values.insert_or_assign(uuid, point(1 + 0.2 * std::sin(phase), 1 + 0.2 * std::cos(phase)));
        break;
      default:
        values.insert_or_assign(uuid, 128.0 + 100 * std::sin(phase));
        break;
    }
    static const char* const kKeys[] = {"positions", "rotations", "scales", "opacities"};
    frames.push_back(qw::ValueMap{{"frameIndex", k}, {kKeys[kind], std::move(values)}});
  }
  return qw::ValueMap{{"type", type}, {"Frames", std::move(frames)}};
}

qw::ValueMap level(bool moving) {
  static const char* const kTypes[] = {"LHPositionProperty", "LHRotationProperty", "LHScaleProperty",
                                       "LHOpacityProperty"};
  qw::ValueVector world;
  for (int i = 0; i < kAnimatedNodes; ++i) {
    const std::string uuid = "n" + std::to_string(i);
    qw::ValueMap properties{{"a", property(kTypes[i % 4], uuid, i % 4, i)},
                            {"b", property(kTypes[(i + 1) % 4], uuid, (i + 1) % 4, i)}};
    world.push_back(
        qw::ValueMap{{"nodeType", "LHNode"},
                     {"name", uuid},
                     {"uuid", uuid},
                     {"generalPosition", point((i % 20) / 10.0, (i / 20) / 10.0)},
                     {"animations", qw::ValueVector{animation("move", moving, std::move(properties))}}});
  }
  world.push_back(qw::ValueMap{{"nodeType", "LHCamera"},
                               {"name", "camera"},
                               {"activeCamera", moving},
                               {"restrictToGameWorld", true},
                               {"followedNodeUUID", "n0"},
                               {"offset", "{0, 0}"},
                               {"zoomValue", 1.0},
                               {"importantArea", "{0.2, 0.2}"},
                               {"generalPosition", "{0.5, 0.5}"}});

  // A spine of 30 bones, each 10 points above the last, each carrying a node.
  qw::ValueMap bone;
  qw::ValueVector carried;
  qw::ValueVector frames;
  for (int k = 0; k <= 60; k += 12) {
    qw::ValueMap info{{"__rootBone__", qw::ValueMap{{"pos", point(187 + k, 500)}, {"rot", 0.0}}}};
    for (int b = 1; b < kBones; ++b) {
      info.insert_or_assign("b" + std::to_string(b),
                            qw::ValueMap{{"pos", "{0, -10}"}, {"rot", 8.0 * std::sin((k + b) * 0.2)}});
    }
    frames.push_back(qw::ValueMap{{"frameIndex", k}, {"bonesInfo", std::move(info)}});
  }
  for (int b = kBones - 1; b >= 1; --b) {
    qw::ValueMap next{{"nodeType", "LHBone"},
                      {"name", "b" + std::to_string(b)},
                      {"generalPosition", point(0, -10.0 / 667)},
                      {"connections", qw::ValueVector{qw::ValueMap{{"nodeName", "c" + std::to_string(b)}}}}};
    if (!bone.empty()) next.insert_or_assign("children", qw::ValueVector{std::move(bone)});
    bone = std::move(next);
    carried.push_back(qw::ValueMap{{"nodeType", "LHNode"},
                                   {"name", "c" + std::to_string(b)},
                                   {"generalPosition", point(0.01, -b * 10.0 / 667)}});
  }
  qw::ValueMap root{
      {"nodeType", "LHBone"},
      {"name", "root"},
      {"generalPosition", "{0.5, 0.25}"},
      {"children",
       qw::ValueVector{std::move(bone),
                       qw::ValueMap{{"nodeType", "LHBoneNodes"}, {"name", "nodes"}, {"children", carried}}}},
      {"animations",
       qw::ValueVector{animation("walk", moving,
                                 qw::ValueMap{{"bones", qw::ValueMap{{"type", "LHRootBoneProperty"},
                                                                     {"Frames", std::move(frames)}}}})}}};
  world.push_back(std::move(root));

  return qw::ValueMap{
      {"designResolution", "{375, 667}"},
      {"devices",
       qw::ValueVector{qw::ValueMap{{"size", "{750, 1334}"}, {"ratio", 2.0}, {"suffix", "iphone6"}}}},
      {"gameWorld", qw::ValueMap{{"general", "{{0, 0}, {2, 1}}"}}},
      {"children", qw::ValueVector{qw::ValueMap{
                       {"nodeType", "LHGameWorldNode"}, {"name", "world"}, {"children", std::move(world)}}}}};
}

class MotionLevel {
 public:
  explicit MotionLevel(bool moving) {
    folder_ = std::filesystem::temp_directory_path() / ("quizway-bench-motion-" + std::to_string(::getpid()));
    std::filesystem::create_directories(folder_ / "Published");
    const std::string file = "Published/Motion.lhplist";
    std::ofstream(folder_ / file) << qw::PropertyList::writeXml(level(moving));
    qw::FileUtils::getInstance()->setSearchPaths({folder_.string()});
    qw::setLogSink([](std::string_view) {});
    qw::Director& director = qw::Director::getInstance();
    director.reset();
    director.setFixedTimeStep(true);
    director.setRenderer(std::make_unique<qw::DrawListRenderer>());
    scene_ = LHScene::createWithContentOfFile(file);
    if (scene_) director.runWithScene(scene_);
    director.stepFrames(2);  // the camera and parallax settle on their first passes
  }
  ~MotionLevel() {
    qw::Director::getInstance().reset();
    qw::Director::getInstance().setRenderer(nullptr);
    scene_.reset();
    qw::AutoreleasePool::getInstance().clear();
    qw::setLogSink({});
    std::error_code ignored;
    std::filesystem::remove_all(folder_, ignored);
  }
  [[nodiscard]] bool loaded() const { return scene_ != nullptr; }
  // Where an animated node and a carried node are: the moving level must move them.
  [[nodiscard]] std::pair<qw::Vec2, qw::Vec2> marks() const {
    const qw::Node* animated = scene_->getChildNodeWithName("n7");
    const qw::Node* carried = scene_->getChildNodeWithName("c" + std::to_string(kBones - 1));
    if (!animated || !carried) return {};
    return {animated->convertToWorldSpace({}), carried->convertToWorldSpace({})};
  }

 private:
  std::filesystem::path folder_;
  qw::RefPtr<LHScene> scene_;
};

void runFrames(benchmark::State& state, bool moving) {
  MotionLevel level(moving);
  if (!level.loaded()) {
    state.SkipWithError("the benchmark level did not load");
    return;
  }
  qw::Director& director = qw::Director::getInstance();
  const auto start = std::chrono::steady_clock::now();
  for (auto _ : state) director.mainLoop();
  const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  const std::pair<qw::Vec2, qw::Vec2> before = level.marks();
  director.mainLoop();
  const std::pair<qw::Vec2, qw::Vec2> after = level.marks();
  if (moving && (before.first == after.first || before.second == after.second)) {
    state.SkipWithError("the animated or the carried node did not move");
    return;
  }
  // A plain number: the benchmark's own rate counters print it with a unit.
  state.counters["frame_budget_percent"] =
      100.0 * seconds /
      (static_cast<double>(std::max<benchmark::IterationCount>(state.iterations(), 1)) * kFrameBudgetSeconds);
}

void MotionFrame(benchmark::State& state) { runFrames(state, true); }
void StillFrame(benchmark::State& state) { runFrames(state, false); }

BENCHMARK(MotionFrame)->Unit(benchmark::kMicrosecond);
BENCHMARK(StillFrame)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
