// A character built from meshes and IK, the way skeletons made for other
// games are: 20 weighted mesh attachments (5 x 4 vertices each, bent by two
// bones) on four two-bone limbs, each limb reaching for a moving target
// through an IK constraint, and deform keys on every mesh.
//
// MeshPoseAndBuild: one frame's animation, constraints, posed vertices and
// the triangles in the draw list. MeshPoseBuildAndRasterise: the same drawn
// on the 450 x 800 software back-end (the frame's clear included; subtract
// EmptyFrame for the character's own share). Each reports budget_percent
// against the 16.7 ms frame (target: under 2 %).
// InstanceMemory reports the heap bytes one more node of the character
// takes once its data and atlas page are shared, measured with mallinfo2:
// before its first draw (pose, deform offsets, animation state) and after
// it (with the node's own triangle and vertex scratch buffers).

#include <benchmark/benchmark.h>
#include <malloc.h>

#include <memory>
#include <string>
#include <vector>

#include "FrameBudget.h"
#include "engine/FileUtils.h"
#include "engine/Log.h"
#include "engine/Renderer.h"
#include "engine/Scene.h"
#include "skeleton/Atlas.h"
#include "skeleton/SkeletonAnimation.h"
#include "skeleton/SkeletonJson.h"

namespace {

using bench::kFrameBudgetSeconds;
using bench::softwareFrame;
constexpr int kLimbs = 4;
constexpr int kMeshes = 20;
constexpr int kColumns = 5, kRows = 4;  // vertices of each mesh

std::string number(double value) { return std::to_string(value); }

// Skeleton text for the character; meshes show the game atlas' regions.
std::string characterJson(const qw::skel::Atlas& atlas) {
  std::string bones = R"({ "name": "root" })";
  std::string ik, slots, skin, deform;
  for (int limb = 0; limb < kLimbs; ++limb) {
    const std::string n = std::to_string(limb);
    const double x = -120.0 + 80.0 * limb;
    bones += R"(, { "name": "upper)" + n + R"(", "parent": "root", "x": )" + number(x) +
             R"(, "y": 100, "rotation": 90, "length": 60 })";
    bones += R"(, { "name": "lower)" + n + R"(", "parent": "upper)" + n + R"(", "x": 60, "length": 60 })";
    bones +=
        R"(, { "name": "target)" + n + R"(", "parent": "root", "x": )" + number(x + 30) + R"(, "y": 190 })";
    ik += std::string(limb ? ", " : "") + R"({ "name": "reach)" + n + R"(", "order": )" + n +
          R"(, "bones": [ "upper)" + n + R"(", "lower)" + n + R"(" ], "target": "target)" + n +
          R"(", "bendPositive": )" + (limb % 2 ? "false" : "true") + " }";
  }
  for (int m = 0; m < kMeshes; ++m) {
    const int limb = m % kLimbs;
    const int upper = 1 + limb * 3, lower = upper + 1;
    const std::string name = "mesh" + std::to_string(m);
    const std::string region = atlas.regions()[static_cast<size_t>(m) % atlas.regions().size()].name;
    std::string uvs, vertices, triangles;
    for (int r = 0; r < kRows; ++r)
      for (int c = 0; c < kColumns; ++c) {
        const double along = 120.0 * c / (kColumns - 1), across = -10.0 + 20.0 * r / (kRows - 1);
        const double toLower = static_cast<double>(c) / (kColumns - 1);
        uvs += (uvs.empty() ? "" : ", ") + number(static_cast<double>(c) / (kColumns - 1)) + ", " +
               number(static_cast<double>(r) / (kRows - 1));
        vertices += (vertices.empty() ? "" : ", ") + std::string("2, ") + std::to_string(upper) + ", " +
                    number(along) + ", " + number(across) + ", " + number(1.0 - toLower) + ", " +
                    std::to_string(lower) + ", " + number(along - 60.0) + ", " + number(across) + ", " +
                    number(toLower);
      }
    for (int r = 0; r + 1 < kRows; ++r)
      for (int c = 0; c + 1 < kColumns; ++c) {
        const int i = r * kColumns + c;
        triangles += (triangles.empty() ? "" : ", ") + std::to_string(i) + ", " +
                     std::to_string(i + kColumns) + ", " + std::to_string(i + 1) + ", " +
                     std::to_string(i + 1) + ", " + std::to_string(i + kColumns) + ", " +
                     std::to_string(i + kColumns + 1);
      }
    slots += std::string(m ? ", " : "") + R"({ "name": ")" + name + R"(", "bone": "upper)" +
             std::to_string(limb) + R"(", "attachment": ")" + name + R"(" })";
    skin += std::string(m ? ", " : "") + "\"" + name + R"(": { ")" + name +
            R"(": { "type": "mesh", "path": ")" + region + R"(", "uvs": [ )" + uvs +
            R"( ], "triangles": [ )" + triangles + R"( ], "vertices": [ )" + vertices + " ] } }";
    // Every weight entry swells sideways and back once a second.
    std::string swell;
    for (int v = 0; v < kColumns * kRows * 2; ++v) swell += (v ? ", " : "") + std::string("0, 4");
    deform += std::string(m ? ", " : "") + "\"" + name + R"(": { ")" + name +
              R"(": [ { "time": 0 }, { "time": 0.5, "vertices": [ )" + swell + R"( ] }, { "time": 1 } ] })";
  }
  std::string targets;
  for (int limb = 0; limb < kLimbs; ++limb)
    targets += std::string(limb ? ", " : "") + R"("target)" + std::to_string(limb) +
               R"(": { "translate": [ { "time": 0 }, { "time": 0.5, "x": -50, "y": -60 }, { "time": 1 } ] })";
  return R"({ "skeleton": { "spine": "3.8.99" }, "bones": [ )" + bones + " ], \"ik\": [ " + ik +
         " ], \"slots\": [ " + slots + R"( ], "skins": [ { "name": "default", "attachments": { )" + skin +
         R"( } } ], "animations": { "wave": { "bones": { )" + targets + R"( }, "deform": { "default": { )" +
         deform + " } } } } }";
}

std::shared_ptr<const qw::skel::SkeletonData> characterData() {
  static std::shared_ptr<const qw::skel::SkeletonData> data = [] {
    qw::FileUtils::getInstance()->addSearchPath(QUIZWAY_ASSETS_DIR);
    std::optional<qw::skel::Atlas> atlas = qw::skel::Atlas::load("Spine/iphone6/main character.atlas");
    if (!atlas || atlas->regions().empty()) return std::shared_ptr<const qw::skel::SkeletonData>();
    const std::string json = characterJson(*atlas);
    return std::shared_ptr<const qw::skel::SkeletonData>(
        qw::skel::SkeletonJson::parse(json, std::move(*atlas), 1.0f, "mesh character"));
  }();
  return data;
}

qw::skel::SkeletonAnimation* addCharacter(qw::Scene& scene) {
  std::shared_ptr<const qw::skel::SkeletonData> data = characterData();
  if (!data) return nullptr;
  qw::skel::SkeletonAnimation* node = qw::skel::SkeletonAnimation::createWithData(data);
  node->setAnimation(0, "wave", true);
  node->setScale(0.8f);
  node->setPosition(225, 250);
  scene.addChild(node);
  return node;
}

void runFrames(benchmark::State& state, qw::Renderer& renderer, qw::Scene& scene, qw::Node* character) {
  bench::FrameBudget budget(state);
  for (auto _ : state) {
    budget.time([&] {
      if (character) character->update(static_cast<float>(kFrameBudgetSeconds));
      renderer.renderFrame(scene, {255, 255, 255, 255});
    });
  }
  budget.report();
}

void MeshPoseAndBuild(benchmark::State& state) {
  qw::setLogSink([](std::string_view) {});
  qw::RefPtr<qw::Scene> scene = qw::Scene::create();
  qw::skel::SkeletonAnimation* node = addCharacter(*scene);
  if (!node) return state.SkipWithError("no atlas: build the assets first");
  qw::DrawListRenderer renderer;
  runFrames(state, renderer, *scene, node);
}

void MeshPoseBuildAndRasterise(benchmark::State& state) {
  qw::setLogSink([](std::string_view) {});
  std::unique_ptr<qw::SdlRenderer> renderer = softwareFrame();
  qw::RefPtr<qw::Scene> scene = qw::Scene::create();
  qw::skel::SkeletonAnimation* node = addCharacter(*scene);
  if (!node || !renderer) return state.SkipWithError("no atlas or no software renderer");
  runFrames(state, *renderer, *scene, node);
}

void EmptyFrame(benchmark::State& state) {
  std::unique_ptr<qw::SdlRenderer> renderer = softwareFrame();
  qw::RefPtr<qw::Scene> scene = qw::Scene::create();
  if (!renderer) return state.SkipWithError("no software renderer");
  runFrames(state, *renderer, *scene, nullptr);
}

void InstanceMemory(benchmark::State& state) {
  qw::setLogSink([](std::string_view) {});
  if (!characterData()) return state.SkipWithError("no atlas: build the assets first");
  constexpr int kInstances = 50;
  double bytes = 0.0;
  for (auto _ : state) {
    qw::RefPtr<qw::Scene> scene = qw::Scene::create();
    addCharacter(*scene);  // the first one loads the shared atlas page
    const size_t before = mallinfo2().uordblks;
    for (int i = 0; i < kInstances; ++i) addCharacter(*scene)->update(0.25f);
    const size_t afterCreate = mallinfo2().uordblks;
    for (qw::Node* child : scene->getChildren()) {
      if (child == scene->getChildren().front()) continue;
      // Each node's own scratch buffers grow on its first draw; the draw
      // list they go into is the renderer's and goes with it.
      qw::DrawListRenderer renderer;
      static_cast<qw::skel::SkeletonAnimation*>(child)->draw(renderer, qw::AffineTransform::identity());
    }
    const size_t after = mallinfo2().uordblks;
    bytes = static_cast<double>(after - before) / kInstances;
    state.counters["before_first_draw_bytes"] = static_cast<double>(afterCreate - before) / kInstances;
  }
  state.counters["instance_bytes"] = bytes;
}

BENCHMARK(MeshPoseAndBuild)->Apply(bench::frameRuns);
BENCHMARK(MeshPoseBuildAndRasterise)->Apply(bench::frameRuns);
BENCHMARK(EmptyFrame)->Apply(bench::frameRuns);
BENCHMARK(InstanceMemory)->Iterations(1);

}  // namespace

BENCHMARK_MAIN();
