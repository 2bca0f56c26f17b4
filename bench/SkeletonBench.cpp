// Cost of one character per frame as a share of the 16.7 ms frame budget
// (target: under 2 %).
//
// PoseAndBuild: advance the animation by one frame, pose the skeleton and
// build its quads into the draw list, as every frame does on every back-end.
// PoseBuildAndRasterise: the same plus SDL's software renderer filling a
// 450 x 800 frame with the character at the result screen's scale (the
// slowest back-end; the clear of the frame is included).
// EmptySoftwareFrame is that frame without the character; the difference is
// the character's own rasterising.
// Each reports budget_percent = mean time per frame / 16.7 ms * 100. The
// character's runs also report, per frame, the pieces drawn and how many of
// them the software back-end fills as triangles: the sheared ones (a squashed
// parent turns its children into parallelograms that are not rectangles) and
// any region kept as triangles; the rest it copies as turned rectangles.

#include <benchmark/benchmark.h>

#include <chrono>
#include <cmath>
#include <memory>

#include "engine/Director.h"
#include "engine/FileUtils.h"
#include "engine/Log.h"
#include "engine/Renderer.h"
#include "engine/Scene.h"
#include "engine/SdlRenderer.h"
#include "skeleton/SkeletonAnimation.h"

namespace {

constexpr double kFrameBudgetSeconds = 1.0 / 60.0;

qw::skel::SkeletonAnimation* makeCharacter(qw::Scene& scene, float scale) {
  qw::FileUtils::getInstance()->addSearchPath(QUIZWAY_ASSETS_DIR);
  auto* node = qw::skel::SkeletonAnimation::createWithJsonFile("Spine/main character.json",
                                                               "Spine/iphone6/main character.atlas", scale);
  if (!node) return nullptr;
  node->setSkin("skin27");  // the one with the most pieces
  node->setMix("dance 1", "yes", 0.2f);
  node->setAnimation(0, "dance 1", true);
  node->setPosition(225, 200);
  scene.addChild(node);
  return node;
}

// Adds this frame's pieces to `pieces` and those filled as triangles to `asTriangles`.
void countPieces(const qw::DrawList& list, double& pieces, double& asTriangles) {
  for (const qw::DrawCommand& command : list.commands()) {
    if (command.kind == qw::DrawCommand::Kind::Triangles) {
      pieces += command.vertexCount / 6.0;  // two triangles a region
      asTriangles += command.vertexCount / 6.0;
    }
    if (command.kind != qw::DrawCommand::Kind::Quad) continue;
    pieces += 1.0;
    const qw::Vec2 across = command.transform.applyToVector({command.quad.size.width, 0.0f});
    const qw::Vec2 up = command.transform.applyToVector({0.0f, command.quad.size.height});
    // The same tolerance as the software back-end's test for a rectangle.
    if (std::fabs(across.dot(up)) > 1e-4f * across.length() * up.length()) asTriangles += 1.0;
  }
}

void run(benchmark::State& state, qw::Renderer& renderer, qw::Scene& scene,
         qw::skel::SkeletonAnimation& node) {
  int frame = 0;
  double total = 0.0;
  double pieces = 0.0, asTriangles = 0.0;
  for (auto _ : state) {
    // Every two seconds a crossfade into "yes" and back, as the game scene does.
    if (++frame % 120 == 0) node.setAnimation(0, frame % 240 == 0 ? "dance 1" : "yes", true);
    auto start = std::chrono::steady_clock::now();
    node.update(static_cast<float>(kFrameBudgetSeconds));
    renderer.renderFrame(scene, {255, 255, 255, 255});
    auto end = std::chrono::steady_clock::now();
    const double seconds = std::chrono::duration<double>(end - start).count();
    state.SetIterationTime(seconds);
    total += seconds;
    countPieces(renderer.getDrawList(), pieces, asTriangles);
  }
  if (state.iterations() > 0) {
    const auto frames = static_cast<double>(state.iterations());
    state.counters["budget_percent"] = total / frames / kFrameBudgetSeconds * 100.0;
    state.counters["pieces"] = pieces / frames;
    state.counters["as_triangles"] = asTriangles / frames;
  }
}

void PoseAndBuild(benchmark::State& state) {
  qw::setLogSink([](std::string_view) {});
  qw::RefPtr<qw::Scene> scene = qw::Scene::create();
  qw::skel::SkeletonAnimation* node = makeCharacter(*scene, 0.8f);
  if (!node) {
    state.SkipWithError("no character: build the assets first");
    return;
  }
  qw::DrawListRenderer renderer;
  run(state, renderer, *scene, *node);
}

void PoseBuildAndRasterise(benchmark::State& state) {
  qw::setLogSink([](std::string_view) {});
  qw::Director::getInstance().setDesignResolutionSize(450, 800);
  qw::Director::getInstance().setFrameSize(450, 800);
  std::unique_ptr<qw::SdlRenderer> renderer = qw::SdlRenderer::createSoftware(450, 800);
  qw::RefPtr<qw::Scene> scene = qw::Scene::create();
  qw::skel::SkeletonAnimation* node = makeCharacter(*scene, 0.8f);
  if (!node || !renderer) {
    state.SkipWithError("no character or no software renderer");
    return;
  }
  run(state, *renderer, *scene, *node);
}

// The same frame without the character: what the clear and present cost alone.
void EmptySoftwareFrame(benchmark::State& state) {
  qw::Director::getInstance().setDesignResolutionSize(450, 800);
  qw::Director::getInstance().setFrameSize(450, 800);
  std::unique_ptr<qw::SdlRenderer> renderer = qw::SdlRenderer::createSoftware(450, 800);
  qw::RefPtr<qw::Scene> scene = qw::Scene::create();
  if (!renderer) {
    state.SkipWithError("no software renderer");
    return;
  }
  double total = 0.0;
  for (auto _ : state) {
    auto start = std::chrono::steady_clock::now();
    renderer->renderFrame(*scene, {255, 255, 255, 255});
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    state.SetIterationTime(seconds);
    total += seconds;
  }
  if (state.iterations() > 0)
    state.counters["budget_percent"] =
        total / static_cast<double>(state.iterations()) / kFrameBudgetSeconds * 100.0;
}

BENCHMARK(PoseAndBuild)
    ->UseManualTime()
    ->Unit(benchmark::kMicrosecond)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);
BENCHMARK(PoseBuildAndRasterise)
    ->UseManualTime()
    ->Unit(benchmark::kMicrosecond)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);
BENCHMARK(EmptySoftwareFrame)
    ->UseManualTime()
    ->Unit(benchmark::kMicrosecond)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);

}  // namespace

BENCHMARK_MAIN();
